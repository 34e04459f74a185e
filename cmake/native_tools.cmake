# The native tools that make the generated sources of the builds whose
# programs cannot run here (the browser's, Windows'), as paths under a
# native build's tools/ folder: those builds import them
# (vok_import_native_tools), and a native build makes just them as
# vok_native_tools.
set(vok_native_tools manifest/manifestc art/artc articlec/articlec issuec/issuec issuec/issuepages implode/implode
    implode/vok_blob_source composer/composer textfont/textfont icon/icon)
