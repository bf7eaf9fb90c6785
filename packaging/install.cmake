# Install rules, laid out as the Debian packages ship them (debian/):
#   /usr/lib/telvorim/   the register and Ensidor, and links to the files an
#                        installation folder holds: TELVORIM.INI, CaminhoGDS.txt
#                        and sysdba.senha in /etc/telvorim, TUTORIAL.BD and
#                        Tutorial.ini in /var/lib/telvorim/manual. The programs
#                        find their installation beside themselves, as always.
#   /usr/bin/telvorim    a link to the register
#   /usr/sbin/telvorim-setup
include(GNUInstallDirs)
# Not the multiarch library folder: these are programs, found by their path.
set(TELVORIM_PROGRAM_FOLDER lib/telvorim)
install(TARGETS telvorim Ensidor RUNTIME DESTINATION ${TELVORIM_PROGRAM_FOLDER})
install(TARGETS telvorim-setup RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR})
install(FILES packaging/telvorim.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/telvorim.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/telvorim.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/telvorim-setup.8 DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)
