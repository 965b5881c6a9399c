# What the static Qts share: Debian's own source of the Qt the machine has (source package
# qt6-base, the version of the host's Qt tools, which every cross build of it runs), fetched
# through a private apt configuration made from the machine's own sources; the tree each is
# built in (OUT/qt: source, build, install), one build at a time; and the cache the built ones
# are kept in, keyed by all that goes into them. Sourced by windows-qt.sh and web-qt.sh.
#
#   qt_host_tools                       prints "binary-version source-name source-version"
#   qt_fetch SOURCE BINARY NAME VERSION APT LOG
#                                       unpacks that source into SOURCE
#   qt_locked OUT FUNCTION              runs FUNCTION OUT holding OUT's lock: a second caller
#                                       (a lane of .ci/run while scripts/build-qt builds in the
#                                       background) waits for the first, then finds its Qt
#   qt_given WHAT VARIABLE              sets $qt_prefix to the Qt the variable names, if it is set
#   qt_reused WHAT KEY OUT              sets $qt_prefix to a Qt of that key built in OUT or cached
#   qt_tree KEY OUT                     the build tree OUT/qt/build for KEY: kept if a build with
#                                       it stopped half-way, made afresh otherwise
#   qt_keep WHAT KEY OUT                the Qt installed in OUT/qt/install is the one of KEY: the
#                                       tree and source go, the cache gets a copy; sets $qt_prefix
#
# Needs die (one line, then exit).

qt_cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/fivegame

# The host's Qt tools, as "binary-version source-name source-version".
qt_host_tools() {
    dpkg-query -W -f='${Version} ${source:Package} ${source:Version}\n' qt6-base-dev-tools 2>/dev/null
}

# A deb-src entry for each archive that the host's Qt tools (of binary version $1) were
# installed from, as the machine's own apt sources name it, with its key: no mirror is written
# down anywhere.
qt_source_entries() {
    local binary=$1 uri suite signed
    apt-cache policy qt6-base-dev-tools |
        awk -v v="$binary" '
            $1 == "***" { mine = ($2 == v); next }
            NF == 2 { mine = ($1 == v); next }
            mine && $2 ~ /:\/\// { print $2, $3 }' |
        sort -u |
        while read -r uri suite; do
            signed=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
                awk -v uri="$uri" 'BEGIN { RS = ""; FS = "\n" }
                    index($0, uri) { for (i = 1; i <= NF; i++) if ($i ~ /^Signed-By: *\//) {
                        sub(/^Signed-By: */, "", $i); print $i; exit } }')
            printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' \
                "$uri" "${suite%/*}" "${suite#*/}"
            [ -z "$signed" ] || printf 'Signed-By: %s\n' "$signed"
            printf '\n'
        done
}

# Fetches and unpacks the source into $1.
qt_fetch() {
    local source=$1 binary=$2 name=$3 version=$4 apt=$5 log=$6
    local options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/sources"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
    rm -rf "$apt" "$source"
    mkdir -p "$apt/sources" "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/download"
    qt_source_entries "$binary" >"$apt/sources/host.sources"
    [ -s "$apt/sources/host.sources" ] ||
        die "the host's Qt tools ($name $version) come from no archive apt knows; upgrade qt6-base-dev"
    apt-get "${options[@]}" update >"$log" 2>&1 ||
        die "fetching Debian's source index failed (apt-get update); its log: $log"
    (cd "$apt/download" && apt-get "${options[@]}" source --download-only "$name=$version") \
        >>"$log" 2>&1 || die "downloading Debian's $name $version source failed; its log: $log"
    dpkg-source -x "$apt/download/${name}_${version#*:}.dsc" "$source" >>"$log" 2>&1 ||
        die "unpacking Debian's $name $version source failed; its log: $log"
    # dpkg-source leaves a copy of the upstream tarball beside the tree.
    rm -f "$(dirname "$source")/${name}_"*.orig.tar.*
    echo "$name $version" >"$source/fivegame-source"
}


qt_locked() {
    local lock
    mkdir -p "$1"
    exec {lock}>"$1/qt.lock"
    flock "$lock"
    "$2" "$1"
    exec {lock}>&-
}

qt_given() {
    local what=$1 given=${!2:-}
    [ -n "$given" ] || return 1
    qt_prefix=$(realpath "$given")
    [ -f "$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" ] ||
        die "$2=$given is no Qt 6 install (no lib/cmake/Qt6/qt.toolchain.cmake)"
    echo "$what: $qt_prefix ($2)"
}

qt_reused() {
    local what=$1 key=$2 built=$3/qt/install cached=$qt_cache_root/$2
    if [ "$(cat "$built/fivegame-key" 2>/dev/null)" = "$key" ]; then
        qt_prefix=$built
        echo "$what: $qt_prefix (built here)"
    elif [ "$(cat "$cached/fivegame-key" 2>/dev/null)" = "$key" ]; then
        qt_prefix=$cached
        echo "$what: reusing the cached $qt_prefix"
    else
        return 1
    fi
}

qt_tree() {
    local key=$1 tree=$2/qt/build
    [ "$(cat "$tree/fivegame-key" 2>/dev/null)" = "$key" ] || rm -rf "$tree"
    rm -rf "$2/qt/install"
    mkdir -p "$tree"
    echo "$key" >"$tree/fivegame-key"
}

qt_keep() {
    local what=$1 key=$2 out=$3 built=$3/qt/install cached=$qt_cache_root/$2
    echo "$key" >"$built/fivegame-key"
    rm -rf "$out/qt/build" "$out/qt/source" "$out/qt/apt"
    # Into the cache whole or not at all.
    if mkdir -p "$qt_cache_root" && rm -rf "$cached.partial" &&
        cp -a "$built" "$cached.partial" && rm -rf "$cached" && mv "$cached.partial" "$cached"; then
        echo "$what: built, and kept for other checkouts in $cached"
    else
        rm -rf "$cached.partial"
        echo "$what: built (the cache $cached could not be written)"
    fi
    qt_prefix=$built
}
