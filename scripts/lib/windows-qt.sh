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

# One build at a time in a tree: a second caller (a lane of .ci/run while scripts/build-qt
# builds in the background) waits for the first, then finds its Qt.
windows_qt() {
    local lock
    mkdir -p "$1"
    exec {lock}>"$1/qt.lock"
    flock "$lock"
    windows_qt_unlocked "$1"
    exec {lock}>&-
}

windows_qt_unlocked() {
    local out=$1
    if [ -n "${FIVEGAME_WINDOWS_QT:-}" ]; then
        qt_prefix=$(realpath "$FIVEGAME_WINDOWS_QT")
        [ -f "$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" ] ||
            die "FIVEGAME_WINDOWS_QT=$FIVEGAME_WINDOWS_QT is no Qt 6 install (no lib/cmake/Qt6/qt.toolchain.cmake)"
        echo "Qt for Windows: $qt_prefix (FIVEGAME_WINDOWS_QT)"
        return
    fi
    local binary name version key cached built
    read -r binary name version < <(qt_host_tools) ||
        die "no Qt tools on the host (qt6-base-dev-tools); run scripts/setup"
    key=$(qt_key "$version")
    cached=$qt_cache_root/$key
    built=$out/qt/install
    if [ "$(cat "$built/fivegame-key" 2>/dev/null)" = "$key" ]; then
        qt_prefix=$built
        echo "Qt for Windows: $qt_prefix (built here)"
        return
    fi
    if [ "$(cat "$cached/fivegame-key" 2>/dev/null)" = "$key" ]; then
        qt_prefix=$cached
        echo "Qt for Windows: reusing the cached $qt_prefix"
        return
    fi

    local source=$out/qt/source tree=$out/qt/build logs=$out/logs
    mkdir -p "$logs"
    if [ "$(cat "$source/fivegame-source" 2>/dev/null)" != "$name $version" ]; then
        echo "Qt for Windows: fetching Debian's $name $version source (log: $logs/qt-fetch.log)"
        qt_fetch "$source" "$binary" "$name" "$version" "$out/qt/apt" "$logs/qt-fetch.log"
    fi
    echo "Qt for Windows: building it, once (about 15 minutes on two cores; log: $logs/qt-build.log)"
    # A build stopped half-way with the same options goes on where it stopped.
    [ "$(cat "$tree/fivegame-key" 2>/dev/null)" = "$key" ] || rm -rf "$tree"
    rm -rf "$built"
    mkdir -p "$tree"
    echo "$key" >"$tree/fivegame-key"
    {
        cmake -S "$source" -B "$tree" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
            -DCMAKE_INSTALL_PREFIX="$built" "${qt_options[@]}" &&
            cmake --build "$tree" &&
            cmake --install "$tree"
    } >"$logs/qt-build.log" 2>&1 || die "building Qt for Windows failed; its log: $logs/qt-build.log"
    echo "$key" >"$built/fivegame-key"
    rm -rf "$tree" "$source" "$out/qt/apt"
    # Into the cache whole or not at all.
    if mkdir -p "$qt_cache_root" && rm -rf "$cached.partial" &&
        cp -a "$built" "$cached.partial" && rm -rf "$cached" && mv "$cached.partial" "$cached"; then
        echo "Qt for Windows: built, and kept for other checkouts in $cached"
    else
        rm -rf "$cached.partial"
        echo "Qt for Windows: built (the cache $cached could not be written)"
    fi
    qt_prefix=$built
}
