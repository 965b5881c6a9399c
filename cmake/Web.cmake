# In a browser: the program as a page beside its script and WebAssembly (scripts/build-web), its
# modal loops through Asyncify, the glyphs of its Chinese texts and Qt's Chinese texts inside it,
# and the folder a static web host serves (scripts/package-web).

# Qt's platform target forbids catching exceptions, which the handler edge does
# (platform/Guarded.h); and it names the imports that may put the stack aside, to which the
# modal loops' own is added (platform/web/ModalLoop.cpp).
get_target_property(qt_platform_options Qt6::Platform INTERFACE_LINK_OPTIONS)
list(FILTER qt_platform_options EXCLUDE REGEX "DISABLE_EXCEPTION_CATCHING|ASYNCIFY_IMPORTS")
set_property(TARGET Qt6::Platform PROPERTY INTERFACE_LINK_OPTIONS "${qt_platform_options}")

# A program as a page, in the build tree's top folder: TARGET.html with its icons, its web app
# manifest and its service worker, and Qt's loader, TARGET.js and TARGET.wasm in a folder named
# by their digest (cmake/web/page.py, with rsvg-convert for the icons), made anew whenever the
# program is. TITLE is the name the app is installed under. The TARGET_page target makes it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
function(fivegame_web_program target)
    cmake_parse_arguments(PARSE_ARGV 1 page "" "TITLE" "")
    if(NOT page_TITLE)
        set(page_TITLE ${target})
    endif()
    target_link_options(${target} PRIVATE
        # For size first: the page is downloaded on every first visit.
        -Oz
        -sASYNCIFY
        -sASYNCIFY_IMPORTS=qt_asyncify_suspend_js,qt_asyncify_resume_js,modal_loop_wait
        # Room for the deepest stack put aside: a colour chooser opened from the settings
        # dialog, under the board's own handlers and Qt's.
        -sASYNCIFY_STACK_SIZE=65536
        # What can never be under a wait (drawing, text, fonts, files, formats; an error while
        # painting is shown only once the paint is over) is left as it is: a third of the
        # program's size goes to letting the rest be put aside.
        -sASYNCIFY_REMOVE=@${PROJECT_SOURCE_DIR}/cmake/web/asyncify-remove.txt
        -sDISABLE_EXCEPTION_CATCHING=0
        # What qt_finalize_target gives a program, which would also put Qt's own page in
        # place of ours: the runtime's string functions its platform plugin calls, and room to
        # start in.
        -sEXPORTED_RUNTIME_METHODS=UTF16ToString,stringToUTF16
        -sINITIAL_MEMORY=50MB)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    configure_file(${QT6_INSTALL_PREFIX}/plugins/platforms/qtloader.js
                   ${CMAKE_BINARY_DIR}/qtloader.js COPYONLY)
    set(web ${PROJECT_SOURCE_DIR}/cmake/web)
    set(icon ${PROJECT_SOURCE_DIR}/data/org.example.FiveGame.svg)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${target}.html ${CMAKE_BINARY_DIR}/${target}.sw.js
        COMMAND ${Python3_EXECUTABLE} ${web}/page.py ${CMAKE_BINARY_DIR} ${target}
                ${CMAKE_BINARY_DIR} ${web} ${icon} --title ${page_TITLE}
        DEPENDS ${target} ${CMAKE_BINARY_DIR}/qtloader.js ${web}/page.py ${web}/page.html.in
                ${web}/manifest.json.in ${web}/service-worker.js.in ${icon}
        VERBATIM)
    add_custom_target(${target}_page ALL
        DEPENDS ${CMAKE_BINARY_DIR}/${target}.html ${CMAKE_BINARY_DIR}/${target}.sw.js)
endfunction()

fivegame_web_program(FiveGame TITLE 五子棋)
# The title rule's program file (platform/web/ProgramFile.cpp).
set_property(SOURCE platform/web/ProgramFile.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             "FIVEGAME_PROGRAM_FILE=\"$<TARGET_FILE_BASE_NAME:FiveGame>.wasm\"")

# Qt's own texts (the boxes' OK button, the chooser's) follow the browser's language: Qt's
# Chinese translations go inside the program, as for Windows, with a qt.conf telling Qt where
# they are.
find_path(FIVEGAME_QT_TRANSLATIONS qtbase_zh_CN.qm
    HINTS ${QT_HOST_PATH}/share/qt6/translations
    NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT FIVEGAME_QT_TRANSLATIONS)
    message(FATAL_ERROR "Qt's translations (qtbase_zh_CN.qm) not found: set "
                        "FIVEGAME_QT_TRANSLATIONS to their folder (Debian: qt6-translations-l10n)")
endif()
set(qt_translations ${FIVEGAME_QT_TRANSLATIONS}/qtbase_zh_CN.qm
                    ${FIVEGAME_QT_TRANSLATIONS}/qtbase_zh_TW.qm)
qt_add_resources(platform toolkit_translations PREFIX /qt/translations
    BASE ${FIVEGAME_QT_TRANSLATIONS} FILES ${qt_translations})
qt_add_resources(platform toolkit_paths PREFIX /qt/etc BASE platform/web FILES platform/web/qt.conf)

# The browser has no Chinese font to lend: one goes inside, cut to the glyphs the program can
# show (cmake/web/glyphs.py), from Debian's WenQuanYi Micro Hei, the font the desktop build's
# setup installs.
find_program(FIVEGAME_PYFTSUBSET pyftsubset)
find_file(FIVEGAME_CJK_FONT wqy-microhei.ttc PATHS /usr/share/fonts/truetype/wqy
          NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT FIVEGAME_PYFTSUBSET OR NOT FIVEGAME_CJK_FONT)
    message(FATAL_ERROR "pyftsubset and WenQuanYi Micro Hei make the Chinese font inside the "
                        "program (Debian: fonttools, fonts-wqy-microhei; scripts/setup --web)")
endif()
file(GLOB shown_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/platform/*.cpp
    ${PROJECT_SOURCE_DIR}/platform/*.h ${PROJECT_SOURCE_DIR}/platform/web/*.cpp
    ${PROJECT_SOURCE_DIR}/colorchooser/*.cpp ${PROJECT_SOURCE_DIR}/colorchooser/*.h
    ${PROJECT_SOURCE_DIR}/UComp/*.cpp ${PROJECT_SOURCE_DIR}/UComp/*.h
    ${PROJECT_SOURCE_DIR}/uMain/*.cpp ${PROJECT_SOURCE_DIR}/uMain/*.h
    ${PROJECT_SOURCE_DIR}/uSetting/*.cpp ${PROJECT_SOURCE_DIR}/uSetting/*.h)
set(font_dir ${CMAKE_BINARY_DIR}/web-font)
add_custom_command(OUTPUT ${font_dir}/cjk.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${font_dir}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/web/glyphs.py ${font_dir}/glyphs.txt
            ${shown_sources} -- ${qt_translations}
    COMMAND ${FIVEGAME_PYFTSUBSET} ${FIVEGAME_CJK_FONT} --font-number=0
            --text-file=${font_dir}/glyphs.txt --output-file=${font_dir}/cjk.ttf
            # FontForge's time stamp, which pyftsubset does not know how to cut.
            --drop-tables+=FFTM
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/web/glyphs.py ${shown_sources} ${qt_translations}
    VERBATIM)
qt_add_resources(platform web_font PREFIX /platform/web BASE ${font_dir}
    FILES ${font_dir}/cjk.ttf)

# The folder a static web host serves as it is (scripts/package-web), with brotli's copies of
# its files beside them.
find_program(FIVEGAME_BROTLI brotli)
if(NOT FIVEGAME_BROTLI)
    message(FATAL_ERROR "brotli packs the web package's files (Debian: brotli; "
                        "scripts/setup --web)")
endif()
add_custom_target(package_web
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR}
            -DNAME=FiveGame-${PROJECT_VERSION}-web
            -DREADME=${PROJECT_SOURCE_DIR}/README.md
            -DLICENSE=${PROJECT_SOURCE_DIR}/cmake/debian/copyright
            -DBROTLI=${FIVEGAME_BROTLI}
            -P ${PROJECT_SOURCE_DIR}/cmake/web/Package.cmake
    DEPENDS FiveGame_page
    VERBATIM)
