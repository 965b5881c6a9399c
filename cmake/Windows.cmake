# On Windows: the program as a windowed application with its icon, manifest and version, Qt's
# Chinese texts inside it, and its zip and installer (scripts/package-windows).

set_target_properties(FiveGame PROPERTIES WIN32_EXECUTABLE ON)

# The icon, drawn from data/'s at the sizes Windows asks for; the largest kept as PNG.
find_program(FIVEGAME_RSVG_CONVERT rsvg-convert)
find_program(FIVEGAME_ICOTOOL icotool)
if(NOT FIVEGAME_RSVG_CONVERT OR NOT FIVEGAME_ICOTOOL)
    message(FATAL_ERROR "rsvg-convert and icotool draw the program's icon "
                        "(Debian: librsvg2-bin and icoutils; scripts/setup --windows)")
endif()
set(icon ${CMAKE_BINARY_DIR}/FiveGame.ico)
set(icon_svg ${PROJECT_SOURCE_DIR}/data/org.example.FiveGame.svg)
set(icon_pngs)
set(icon_commands)
foreach(size 16 20 24 32 40 48 64 256)
    set(png ${CMAKE_BINARY_DIR}/icon/${size}.png)
    list(APPEND icon_commands COMMAND ${FIVEGAME_RSVG_CONVERT} -w ${size} -h ${size} -o ${png}
         ${icon_svg})
    if(size EQUAL 256)
        list(APPEND icon_pngs --raw=${png})
    else()
        list(APPEND icon_pngs ${png})
    endif()
endforeach()
add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icon
    ${icon_commands}
    COMMAND ${FIVEGAME_ICOTOOL} --create --output=${icon} ${icon_pngs}
    DEPENDS ${icon_svg}
    VERBATIM)

set(FIVEGAME_ICON ${icon})
set(FIVEGAME_MANIFEST ${PROJECT_SOURCE_DIR}/app/windows/FiveGame.exe.manifest)
configure_file(app/windows/FiveGame.rc.in ${CMAKE_BINARY_DIR}/FiveGame.rc @ONLY)
target_sources(FiveGame PRIVATE ${CMAKE_BINARY_DIR}/FiveGame.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/FiveGame.rc PROPERTIES
    OBJECT_DEPENDS "${icon};${FIVEGAME_MANIFEST}")

# Qt's own texts (the boxes' OK button, the chooser's) follow Windows' display language: Qt's
# Chinese translations, from the Qt the build runs on, go inside the program, and a qt.conf
# inside it too tells Qt where they are. Nothing is looked for beside the program.
find_path(FIVEGAME_QT_TRANSLATIONS qtbase_zh_CN.qm
    HINTS ${QT_HOST_PATH}/share/qt6/translations ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}
    NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT FIVEGAME_QT_TRANSLATIONS)
    message(FATAL_ERROR "Qt's translations (qtbase_zh_CN.qm) not found: set "
                        "FIVEGAME_QT_TRANSLATIONS to their folder (Debian: qt6-translations-l10n)")
endif()
qt_add_resources(platform toolkit_translations PREFIX /qt/translations
    BASE ${FIVEGAME_QT_TRANSLATIONS}
    FILES ${FIVEGAME_QT_TRANSLATIONS}/qtbase_zh_CN.qm ${FIVEGAME_QT_TRANSLATIONS}/qtbase_zh_TW.qm)
qt_add_resources(platform toolkit_paths PREFIX /qt/etc BASE platform/windows
    FILES platform/windows/qt.conf)

install(TARGETS FiveGame RUNTIME DESTINATION .)
# Beside it in the zip and the installer, under names Windows opens: the README and the terms.
install(FILES README.md DESTINATION . RENAME README.txt)
install(FILES cmake/debian/copyright DESTINATION . RENAME LICENSE.txt)

# The zip and the installer, into package/ (scripts/package-windows), from the stripped program.
find_program(FIVEGAME_MAKENSIS makensis)
if(NOT FIVEGAME_MAKENSIS)
    message(FATAL_ERROR "makensis makes the installer (Debian: nsis; scripts/setup --windows)")
endif()
add_custom_target(package_windows
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR}
            -DNAME=FiveGame-${PROJECT_VERSION}-win64 -DVERSION=${PROJECT_VERSION}
            -DMAKENSIS=${FIVEGAME_MAKENSIS} -DSCRIPT=${PROJECT_SOURCE_DIR}/cmake/windows/FiveGame.nsi
            -DICON=${icon} -P ${PROJECT_SOURCE_DIR}/cmake/windows/Package.cmake
    DEPENDS FiveGame
    VERBATIM)
