# The native tools that make the browser build's generated sources, as
# paths under a native build's tools/ folder: the web build imports them
# (web.cmake), and a native build makes just them as vok_web_tools.
set(vok_web_tools art/artc articlec/articlec issuec/issuec issuec/issuepages implode/implode
    implode/vok_blob_source composer/composer textfont/textfont icon/icon)
