# The vok-kit package's files (install component "kit"; scripts/dist makes
# vok-kit_VERSION_amd64.deb of them with cpack): vok-kit itself, the
# engine's sources it builds an issue with, its man page, the guide, and
# the copyright and changelog of the sources.
set(kit_out ${PROJECT_BINARY_DIR}/package/kit)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vok-kit.1.in ${kit_out}/vok-kit.1 @ONLY)
file(READ ${PROJECT_SOURCE_DIR}/assets/desktop/changelog.in kit_changelog)
string(REGEX REPLACE "^vok " "vok-kit " kit_changelog "${kit_changelog}")
string(REPLACE "the magazine in a window, headless\n    and as a static archive (vok --export), with the browser page and\n    vok.exe for Windows beside the package."
       "the editor's kit that makes, checks,\n    previews and builds an issue of the magazine." kit_changelog "${kit_changelog}")
file(CONFIGURE OUTPUT ${kit_out}/changelog CONTENT "${kit_changelog}" @ONLY)
foreach(file vok-kit.1 changelog)
  add_custom_command(OUTPUT ${kit_out}/${file}.gz
                     COMMAND gzip -9nc ${kit_out}/${file} > ${kit_out}/${file}.gz
                     DEPENDS ${kit_out}/${file} VERBATIM)
endforeach()
add_custom_target(vok_kit_package_files ALL DEPENDS ${kit_out}/vok-kit.1.gz ${kit_out}/changelog.gz)
install(FILES ${kit_out}/vok-kit.1.gz DESTINATION share/man/man1 COMPONENT kit)
install(FILES ${kit_out}/changelog.gz ${PROJECT_BINARY_DIR}/package/copyright
              ${PROJECT_SOURCE_DIR}/docs/making-an-issue.md
        DESTINATION share/doc/vok-kit COMPONENT kit)
# The engine's sources, as `vok-kit build` configures them.
install(FILES ${PROJECT_SOURCE_DIR}/CMakeLists.txt DESTINATION share/vok-kit/engine COMPONENT kit)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/cmake ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tools
                  ${PROJECT_SOURCE_DIR}/assets
        DESTINATION share/vok-kit/engine COMPONENT kit)
