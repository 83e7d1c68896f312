# Where `cmake --install` puts the game (GNUInstallDirs), and the Debian package CPack makes of it.
include(GNUInstallDirs)
# Packaging installs what is built (the program) instead of building every test and benchmark first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The binary finds its content at ../share/drovask/content (engine/base/Paths.cpp), fonts included: the font
# lookup is content/render/fonts.json, and the DejaVu files come from the system's fonts-dejavu-core.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/drovask/content
        PATTERN "*.py" EXCLUDE)
set(DROVASK_APP_ID io.drovask.Drovask)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${DROVASK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${DROVASK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${DROVASK_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME drovask)
set(CPACK_PACKAGE_VENDOR "Drovask")
set(CPACK_PACKAGE_CONTACT "Drovask developers <dev@drovask.local>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Top-down zombie shooter with gear progression")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found at run time, not linked: the font, and the audio and display back ends SDL opens.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2, libpulse0")
include(CPack)
