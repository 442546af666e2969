# Installed layout. The program finds its profile, licence and documents
# beside its own file, so they share one program folder; the command in the
# binary folder is a link to it. apsetup and apsim install themselves.
set(WIZARD_APP_NAME "Access Point Setup Wizard")
set(WIZARD_PROGRAM_DIR lib/setup-wizard)
set(WIZARD_PROGRAM_FOLDER ${CMAKE_INSTALL_PREFIX}/${WIZARD_PROGRAM_DIR})
set(WIZARD_PROGRAM_PATH ${WIZARD_PROGRAM_FOLDER}/setup-wizard)

if(TARGET setup-wizard)
  install(TARGETS setup-wizard RUNTIME DESTINATION ${WIZARD_PROGRAM_DIR})
  install(FILES ${CMAKE_SOURCE_DIR}/resources/profiles/setup-wizard.ini
                ${CMAKE_SOURCE_DIR}/resources/sample/license.rtf
          DESTINATION ${WIZARD_PROGRAM_DIR})
  install(FILES ${CMAKE_SOURCE_DIR}/resources/sample/UserGuide.pdf
          DESTINATION ${WIZARD_PROGRAM_DIR} OPTIONAL)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/sample/QIG DESTINATION ${WIZARD_PROGRAM_DIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/profiles/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/setup-wizard/profiles)
  # The desktop entry names the configured prefix: configure with the prefix
  # you install to (cmake -DCMAKE_INSTALL_PREFIX=...).
  install(CODE "
    set(bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bindir}\")
    file(CREATE_LINK ../${WIZARD_PROGRAM_DIR}/setup-wizard \"\${bindir}/setup-wizard\" SYMBOLIC)")
  configure_file(${CMAKE_SOURCE_DIR}/resources/desktop/setup-wizard.desktop.in
                 ${CMAKE_BINARY_DIR}/setup-wizard.desktop @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/setup-wizard.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/skin/AppIcon.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps RENAME setup-wizard.png)
endif()

# A Debian package of the same layout: cpack -G DEB in the build folder. The
# package installs under the configured prefix (configure with
# -DCMAKE_INSTALL_PREFIX=/usr for a system package).
set(CPACK_PACKAGE_NAME setup-wizard)
set(CPACK_PACKAGE_VENDOR "Setup Wizard developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Setup wizard for wireless access points, with a command-line front end and a simulated device")
set(CPACK_PACKAGE_CONTACT "Setup Wizard developers <support@example.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-wine")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
