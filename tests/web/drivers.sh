#!/usr/bin/env bash
# Installs the browser test's drivers (package.json and its lock, beside this script) from npm
# into FOLDER/node_modules, unless the ones there are those already.
# Usage: drivers.sh FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
folder=$1
mkdir -p "$folder"
if cmp -s "$here/package-lock.json" "$folder/package-lock.json" &&
    [ -f "$folder/node_modules/.package-lock.json" ]; then
    exit 0
fi
cp "$here/package.json" "$here/package-lock.json" "$folder/"
command -v npm >/dev/null || { echo "drivers.sh: npm is missing (scripts/setup --web)" >&2; exit 1; }
npm ci --prefix "$folder" --no-audit --no-fund --loglevel=error
