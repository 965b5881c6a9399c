#!/usr/bin/env bash
# CTest's way of running the test programs of the build for Windows: under Wine, in the Windows
# of $WINEPREFIX (made by the wine_prefix test), with Qt's QT_* variables passed on.
# Usage: wine-run.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
: "${WINEPREFIX:?wine-run.sh needs WINEPREFIX, the Windows to run in}"
source "$(dirname "$0")/../../scripts/lib/wine.sh"
wine_env "$WINEPREFIX"
wine_run "$@"
