# The Debian package, vok_VERSION_amd64.deb, by CPack's DEB generator
# (`cpack --config CPackConfig.cmake` in a native build, as scripts/dist
# runs it): the files `cmake --install` puts in place under /usr, with vok
# itself in /usr/games as Debian's policy asks of games (the pre-build
# script below moves it there; a plain install keeps bin/), stripped; its
# dependencies from dpkg-shlibdeps; every time in it from SOURCE_DATE_EPOCH.
# The maintainer and the AppStream id are set before the folders (the top
# CMakeLists.txt), since the kit's package (tools/kit) signs with them too.

set(desktop ${PROJECT_SOURCE_DIR}/assets/desktop)
set(out ${PROJECT_BINARY_DIR}/package)
# The man page, the changelog and the copyright, with this build's version
# and the commit's date, the font's licence as Debian's fonts-pc gives it.
configure_file(${desktop}/vok.6.in ${out}/vok.6 @ONLY)
configure_file(${desktop}/changelog.in ${out}/changelog @ONLY)
configure_file(${desktop}/vok.metainfo.xml.in ${out}/${VOK_APP_ID}.metainfo.xml @ONLY)
set(VOK_FONT_COPYRIGHT /usr/share/doc/fonts-pc/copyright CACHE FILEPATH
    "Debian's copyright file of fonts-pc, whose CC-BY-SA-4.0 text the package's copyright carries")
# As UTF-8: read as bytes, the text would end at its first curly quote.
file(STRINGS ${VOK_FONT_COPYRIGHT} lines ENCODING UTF-8)
set(VOK_FONT_LICENSE "")
set(in_text FALSE)
foreach(line IN LISTS lines)
  if(in_text AND NOT line MATCHES "^ ")
    break()
  elseif(in_text)
    string(APPEND VOK_FONT_LICENSE "${line}\n")
  elseif(line MATCHES "^License: CC-BY-SA-4.0")
    set(in_text TRUE)
  endif()
endforeach()
if(NOT VOK_FONT_LICENSE)
  message(FATAL_ERROR "No CC-BY-SA-4.0 text in ${VOK_FONT_COPYRIGHT} (Debian's fonts-pc)")
endif()
string(STRIP "${VOK_FONT_LICENSE}" VOK_FONT_LICENSE)
set(VOK_FONT_LICENSE " ${VOK_FONT_LICENSE}")
# The MIT licence's text from the top's LICENSE (its permission notice and
# disclaimer: from "Permission" to the line before "---"), as DEP-5 writes
# a licence's text: indented, an empty line as " .".
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE lines)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
set(VOK_LICENCE_TEXT "")
set(in_text FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^Permission is hereby granted")
    set(in_text TRUE)
  elseif(line STREQUAL "---")
    break()
  endif()
  if(in_text AND line STREQUAL "")
    string(APPEND VOK_LICENCE_TEXT " .\n")
  elseif(in_text)
    string(APPEND VOK_LICENCE_TEXT " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "( \\.\n)+$" "" VOK_LICENCE_TEXT "${VOK_LICENCE_TEXT}")
string(STRIP "${VOK_LICENCE_TEXT}" VOK_LICENCE_TEXT)
set(VOK_LICENCE_TEXT " ${VOK_LICENCE_TEXT}")
configure_file(${desktop}/copyright.in ${out}/copyright @ONLY)

# Compressed as Debian's tools do: -n, so that no name or time is kept.
foreach(file vok.6 changelog)
  add_custom_command(OUTPUT ${out}/${file}.gz
                     COMMAND gzip -9nc ${out}/${file} > ${out}/${file}.gz
                     DEPENDS ${out}/${file} VERBATIM)
endforeach()
add_custom_target(vok_package_files ALL DEPENDS ${out}/vok.6.gz ${out}/changelog.gz)
install(FILES ${out}/vok.6.gz DESTINATION share/man/man6)
install(FILES ${out}/changelog.gz ${out}/copyright DESTINATION share/doc/vok)
install(FILES ${out}/${VOK_APP_ID}.metainfo.xml DESTINATION share/metainfo)
# The desktop entry under the AppStream id, as AppStream asks.
install(FILES ${PROJECT_BINARY_DIR}/assets/desktop/vok.desktop DESTINATION share/applications
        RENAME ${VOK_APP_ID}.desktop)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vok)
set(CPACK_PACKAGE_VERSION ${VOK_VERSION_STRING})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "${VOK_MONTH} PC-games disk magazine (${VOK_MAGAZINE} ${VOK_ISSUE_IN_TEXT}), rebuilt")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "${VOK_MAGAZINE} ${VOK_ISSUE_IN_TEXT}, a disk magazine of the DOS days, in a window of\n\
today's desktop, looking and sounding as it did on a VGA PC with a Sound\n\
Blaster, no emulator needed: reviews,\n\
articles, release lists, group rankings, a picture advert and an ANSI\n\
bulletin-board screen, with its own bitmap font, fades, bouncing balls, an\n\
intro and tracker music through an emulated Sound Blaster.\n\
.\n\
It also runs headless, driven by a script, for snapshots and sound\n\
recordings, and writes the whole issue out as a static web archive.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VOK_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The reader's package: the magazine, not the tools for making an issue
# (vok-kit is installed as the component "kit").
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};vok;Unspecified;/")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_games.cmake)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/dist)
include(CPack)
