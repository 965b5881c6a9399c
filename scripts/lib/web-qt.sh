# A static Qt for WebAssembly, built once with Debian's emscripten from Debian's own source of
# the Qt the machine has (as windows-qt.sh does for Windows), with fixes of ours to its browser
# platform (web-qt/*.patch, applied in the order of their names, each saying what it mends),
# and reused: from the build tree, or from a cache outside it keyed by that version and
# everything that goes into the build. Sourced by scripts/build-web.
#
#   web_emsdk DIR       makes DIR the stand-in for an Emscripten SDK that Qt's CMake asks for,
#                       naming Debian's emcc, and exports what Debian's emcc needs
#   web_qt OUT          sets $qt_prefix to a Qt for wasm32-emscripten, building it if needed;
#                       FIVEGAME_WEB_QT=DIR names one the user has instead
#
# Needs $root (the checkout) and die (one line, then exit).

source "$root/scripts/lib/qt-source.sh"

web_qt_patches=("$root"/scripts/lib/web-qt/*.patch)

# Only what the game uses: Core, Gui, Widgets, the wasm platform plugin, accessibility (the
# game's interfaces for screen readers compile against it, though Qt 6.4 has no bridge to the
# browser's), and Qt's own FreeType, HarfBuzz, PCRE2, zlib and libpng. No Qt Test: its programs
# cannot run in the browser build (docs/web.md). No threads: they would need cross-origin
# isolation of the page, which a plain static host does not give. OpenGL stays: the wasm
# backing store draws through WebGL. The widgets, image formats and documents the game never
# shows are left out: each is build time on every fresh CI machine (Qt 6.4.2 does not build
# without its tool bars or its file system model, whatever it is told).
web_qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_optimize_size=ON
    -DFEATURE_thread=OFF
    -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=OFF -DFEATURE_accessibility=ON
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF
    -DFEATURE_harfbuzz=ON -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_zlib=OFF
    -DFEATURE_png=ON -DFEATURE_system_png=OFF
    -DFEATURE_colordialog=OFF -DFEATURE_filedialog=OFF -DFEATURE_fontdialog=OFF
    -DFEATURE_inputdialog=OFF -DFEATURE_errormessage=OFF -DFEATURE_progressdialog=OFF
    -DFEATURE_wizard=OFF -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF
    -DFEATURE_dial=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_mdiarea=OFF -DFEATURE_splashscreen=OFF
    -DFEATURE_syntaxhighlighter=OFF -DFEATURE_textbrowser=OFF -DFEATURE_undoview=OFF
    -DFEATURE_columnview=OFF -DFEATURE_treewidget=OFF -DFEATURE_tablewidget=OFF
    -DFEATURE_listwidget=OFF -DFEATURE_datawidgetmapper=OFF -DFEATURE_keysequenceedit=OFF
    -DFEATURE_fontcombobox=OFF -DFEATURE_commandlinkbutton=OFF -DFEATURE_toolbox=OFF
    -DFEATURE_graphicsview=OFF -DFEATURE_graphicseffect=OFF -DFEATURE_fscompleter=OFF
    -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_gif=OFF -DFEATURE_ico=OFF
)

# What Debian's emcc needs to run: its JavaScript parser is in Debian's node modules folder.
web_emcc_environment() {
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    # Each run of emcc otherwise checks its tools again, which the configure tests pay for
    # hundreds of times; and it is a Python program, run by the system's Python rather than by
    # whichever python3 comes first on the PATH (a version manager's shim costs half a second
    # a run).
    export EMCC_SKIP_SANITY_CHECK=1
    [ ! -x /usr/bin/python3 ] || export EMSDK_PYTHON=/usr/bin/python3
}

web_emsdk() {
    local dir=$1 emcc
    emcc=$(command -v emcc) || die "emcc is missing (Debian: emscripten; scripts/setup --web)"
    emcc=$(realpath "$emcc")
    mkdir -p "$dir/upstream/emscripten/cmake/Modules/Platform"
    printf "EMSCRIPTEN_ROOT = '%s'\n" upstream/emscripten >"$dir/.emscripten"
    ln -sf "$emcc" "$dir/upstream/emscripten/emcc"
    ln -sf "$(dirname "$emcc")/em++" "$dir/upstream/emscripten/em++"
    ln -sf /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
        "$dir/upstream/emscripten/cmake/Modules/Platform/Emscripten.cmake"
    export EMSDK=$dir
    web_emcc_environment
}

# The cache's name for a Qt built from that source with these options, this patch and these
# tools (their Debian versions).
web_qt_key() {
    local version=$1 digest
    digest=$({
        printf '%s\n' "${web_qt_options[@]}"
        cat "${web_qt_patches[@]}"
        dpkg-query -W emscripten binaryen clang-14 lld-14 llvm-14 2>&1 || true
    } | sha256sum)
    echo "qt6-base-${version}-wasm32-emscripten-${digest:0:16}"
}

web_qt() { qt_locked "$1" web_qt_unlocked; }

web_qt_unlocked() {
    local out=$1 what="Qt for the web" binary name version key
    qt_given "$what" FIVEGAME_WEB_QT && return
    read -r binary name version < <(qt_host_tools) ||
        die "no Qt tools on the host (qt6-base-dev-tools); run scripts/setup"
    key=$(web_qt_key "$version")
    qt_reused "$what" "$key" "$out" && return

    local source=$out/qt/source tree=$out/qt/build built=$out/qt/install logs=$out/logs
    local marker started configured
    marker="$name $version $(cat "${web_qt_patches[@]}" | sha256sum | cut -c1-16)"
    mkdir -p "$logs"
    if [ "$(cat "$source/fivegame-source" 2>/dev/null)" != "$marker" ]; then
        echo "$what: fetching Debian's $name $version source (log: $logs/qt-fetch.log)"
        qt_fetch "$source" "$binary" "$name" "$version" "$out/qt/apt" "$logs/qt-fetch.log"
        local fix
        for fix in "${web_qt_patches[@]}"; do
            patch -p1 -d "$source" <"$fix" >>"$logs/qt-fetch.log" 2>&1 ||
                die "our $(basename "$fix") no longer applies to Debian's $name $version; its log: $logs/qt-fetch.log"
        done
        echo "$marker" >"$source/fivegame-source"
    fi
    echo "$what: building it, once (log: $logs/qt-build.log)"
    qt_tree "$key" "$out"
    web_emsdk "$out/emsdk"
    started=$(date +%s)
    {
        cmake -S "$source" -B "$tree" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
            -DCMAKE_INSTALL_PREFIX="$built" "${web_qt_options[@]}" &&
            configured=$(date +%s) &&
            echo "fivegame: configured in $((configured - started)) s" &&
            cmake --build "$tree" &&
            cmake --install "$tree" &&
            echo "fivegame: built in $(($(date +%s) - configured)) s"
    } >"$logs/qt-build.log" 2>&1 || die "building $what failed; its log: $logs/qt-build.log"
    qt_keep "$what" "$key" "$out"
}
