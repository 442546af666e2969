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
