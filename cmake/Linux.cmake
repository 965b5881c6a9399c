# On Linux: the files a desktop lists the game by, the manual page, and the Debian package.

# Installed, the game shows up in the desktop's application menu.
include(GNUInstallDirs)
install(TARGETS FiveGame RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/org.example.FiveGame.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/org.example.FiveGame.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/org.example.FiveGame.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Documents are installed compressed, without a timestamp, so that two builds compare equal.
function(fivegame_gzip target source)
    get_filename_component(name ${source} NAME)
    set(output ${CMAKE_BINARY_DIR}/${name}.gz)
    add_custom_command(
        OUTPUT ${output}
        COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" gzip ${source} ${output}
        DEPENDS ${source}
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
fivegame_gzip(manpage ${CMAKE_CURRENT_SOURCE_DIR}/data/FiveGame.6)
install(FILES ${CMAKE_BINARY_DIR}/FiveGame.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
include(cmake/Package.cmake)
