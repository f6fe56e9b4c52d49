# `cmake --install`: the game in bin/, its data in share/runcube/, the backend modules in
# lib/runcube/backends/ (where the loader looks from an installed executable), the desktop entry,
# the icons in their XDG places and the man page. `cpack -G DEB` packs the same tree.
include(GNUInstallDirs)

install(TARGETS runcube RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/runcube)
get_property(runcube_backends GLOBAL PROPERTY RUNCUBE_BACKENDS)
install(TARGETS ${runcube_backends} LIBRARY DESTINATION lib/runcube/backends)
install(FILES ${CMAKE_SOURCE_DIR}/dist/runcube.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/dist/icons/runcube-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME runcube.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/dist/icons/runcube.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/dist/runcube.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME runcube)
set(CPACK_PACKAGE_VENDOR "Runcube")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D physics obstacle-course game")
set(CPACK_PACKAGE_CONTACT "Runcube developers <runcube@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries of the executable and of the backend modules it loads at run time (SDL2,
# SDL2_mixer, libepoxy, FFmpeg) come from dpkg-shlibdeps; the fonts are opened by path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-droid-fallback, fonts-dejavu-core")
include(CPack)
