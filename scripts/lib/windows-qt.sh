# A static Qt for 64-bit Windows, cross-built once from Debian's own source of the Qt the
# machine has (source package qt6-base, the version of the host's Qt tools, which the cross
# build runs) and reused: from the build tree, or from a cache outside it keyed by that version
# and everything that goes into the build. Sourced by scripts/build-windows.
#
#   windows_qt OUT      sets $qt_prefix to a Qt for x86_64-w64-mingw32, building it if needed;
#                       FIVEGAME_WINDOWS_QT=DIR names one the user has instead
#
# Needs $root (the checkout) and die (one line, then exit).

source "$root/scripts/lib/qt-source.sh"

# Only what the game and its tests use: Core, Gui, Widgets, Test, the windows platform plugin
# and the windowsvista style, accessibility, the offscreen and minimal plugins (which Qt builds
# only with FreeType, hence the bundled one); everything the system could supply is Qt's own
# copy, so that nothing but Windows' own DLLs is needed.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_optimize_size=ON
    -DFEATURE_static_runtime=ON
    -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON -DFEATURE_accessibility=ON
    # No OpenGL of any kind: switching the feature off alone leaves Qt's dynamic OpenGL on.
    -DINPUT_opengl=no -DFEATURE_vulkan=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF
    -DFEATURE_harfbuzz=ON -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_zlib=OFF
    -DFEATURE_png=ON -DFEATURE_system_png=OFF
    # Debian's tarball has no src/3rdparty/wintab.
    -DFEATURE_tabletevent=OFF
    # Qt 6.4 compiles its DirectWrite font database only with direct2d, but uses it with
    # directwrite3.
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
)

# The cache's name for a Qt built from that source with these options, this toolchain file and
# this compiler, headers and runtime (their Debian versions).
qt_key() {
    local version=$1 digest
    digest=$({
        printf '%s\n' "${qt_options[@]}"
        cat "$root/cmake/mingw-w64-x86_64.cmake"
        dpkg-query -W g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix-runtime \
            mingw-w64-x86-64-dev 2>&1 || true
    } | sha256sum)
    echo "qt6-base-${version}-x86_64-w64-mingw32-${digest:0:16}"
}

windows_qt() { qt_locked "$1" windows_qt_unlocked; }

windows_qt_unlocked() {
    local out=$1 what="Qt for Windows" binary name version key
    qt_given "$what" FIVEGAME_WINDOWS_QT && return
    read -r binary name version < <(qt_host_tools) ||
        die "no Qt tools on the host (qt6-base-dev-tools); run scripts/setup"
    key=$(qt_key "$version")
    qt_reused "$what" "$key" "$out" && return

    local source=$out/qt/source logs=$out/logs
    mkdir -p "$logs"
    if [ "$(cat "$source/fivegame-source" 2>/dev/null)" != "$name $version" ]; then
        echo "$what: fetching Debian's $name $version source (log: $logs/qt-fetch.log)"
        qt_fetch "$source" "$binary" "$name" "$version" "$out/qt/apt" "$logs/qt-fetch.log"
    fi
    echo "$what: building it, once (about 15 minutes on two cores; log: $logs/qt-build.log)"
    qt_tree "$key" "$out"
    {
        cmake -S "$source" -B "$out/qt/build" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
            -DCMAKE_INSTALL_PREFIX="$out/qt/install" "${qt_options[@]}" &&
            cmake --build "$out/qt/build" &&
            cmake --install "$out/qt/build"
    } >"$logs/qt-build.log" 2>&1 || die "building $what failed; its log: $logs/qt-build.log"
    qt_keep "$what" "$key" "$out"
}
