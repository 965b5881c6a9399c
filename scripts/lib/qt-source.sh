# Debian's own source of the Qt the machine has (source package qt6-base, the version of the
# host's Qt tools, which every cross build of it runs), fetched through a private apt
# configuration made from the machine's own sources, and the cache the Qts built from it are
# kept in. Sourced by windows-qt.sh and web-qt.sh.
#
#   qt_host_tools                       prints "binary-version source-name source-version"
#   qt_fetch SOURCE BINARY NAME VERSION APT LOG
#                                       unpacks that source into SOURCE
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

