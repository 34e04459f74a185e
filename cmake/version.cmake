# vok_version.h: the git commit of the source at configure time ("unknown"
# outside a git checkout) and the one version string every release file
# carries, VOK_VERSION_STRING: PROJECT_VERSION alone outside git, else
# PROJECT_VERSION+gitYYYYMMDD.HHMMSS.N.COMMIT with the commit's time (UTC)
# and its place in that second (version_string.cmake), which a package
# manager orders as the commits are ordered. In the build's generated/ folder,
# which every target has on its include path. Also set here for the
# package, the Windows resources and the page: VOK_COMMIT_DATE
# (YYYY-MM-DD), VOK_COMMIT_RFC2822 and VOK_COMMIT_EPOCH (seconds since
# 1970): the commit's time, which dates the package's changelog, metainfo
# and man page and every file of the release (outside git, the time of the
# configure).
include(${CMAKE_CURRENT_LIST_DIR}/version_string.cmake)
set(VOK_COMMIT unknown)
set(VOK_VERSION_STRING ${PROJECT_VERSION})
string(TIMESTAMP VOK_COMMIT_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP VOK_COMMIT_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP VOK_COMMIT_EPOCH "%s" UTC)
vok_commit_version(${PROJECT_VERSION} HEAD head)
if(head_VERSION)
  set(VOK_COMMIT ${head_COMMIT})
  set(VOK_COMMIT_DATE ${head_DATE})
  set(VOK_COMMIT_RFC2822 ${head_RFC2822})
  set(VOK_COMMIT_EPOCH ${head_EPOCH})
  set(VOK_VERSION_STRING ${head_VERSION})
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/vok_version.h.in
               ${PROJECT_BINARY_DIR}/generated/vok_version.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generated)
