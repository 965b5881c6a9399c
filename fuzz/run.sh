#!/usr/bin/env bash
# Runs one fuzz target for $FIVEGAME_FUZZ_SECONDS seconds (default 60), with its seeds, from CTest.
# New inputs gather in fuzz-corpus/TARGET and a finding goes to fuzz-findings/ of the build
# folder, and fails the test with the end of the target's log.
# Usage: run.sh TARGET BINARY BUILD_FOLDER SEEDS_FOLDER [libFuzzer options...]
set -euo pipefail
target=$1 binary=$2 build=$3 seeds=$4
shift 4
seconds=${FIVEGAME_FUZZ_SECONDS:-60}
corpus=$build/fuzz-corpus/$target
findings=$build/fuzz-findings
log=$build/fuzz-$target.log
mkdir -p "$corpus" "$findings"
from=()
[ -d "$seeds/$target" ] && from=("$seeds/$target")
echo "fuzz_$target for $seconds s"
if ! "$binary" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "$@" "$corpus" "${from[@]}" >"$log" 2>&1; then
    echo "fuzz_$target found a fault; its input is in $findings:" >&2
    grep -v '^#\|NEW_FUNC' "$log" | tail -n 40 >&2
    exit 1
fi
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" | sort -u
