#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each from its seeds for
# a bounded time. A crash, a sanitizer report or a broken property fails the run and
# prints the input that caused it.
# Usage: scripts/fuzz.sh [SECONDS [TARGET...]]   (30 seconds, every target, by default)
# FUZZ_JOBS targets run at once (default: the cores there are, at most 3). Each target
# keeps what it found in build-fuzz/fuzz/work/<target>/corpus for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
build_dir="${BUILD_DIR:-build-fuzz}"
# shellcheck disable=SC2086
bash scripts/setup.sh "$build_dir" -DTARVOK_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ ${CMAKE_ARGS:-}

jobs_max="${FUZZ_JOBS:-$(( $(nproc) < 3 ? $(nproc) : 3 ))}"
work="$build_dir/fuzz/work"
# A small quarantine: the targets allocate a lot, and fresh pages cost more than the check.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:quarantine_size_mb=16
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_target() { # name seed files...
    local name=$1; shift
    local dir="$work/$name"
    mkdir -p "$dir/corpus"
    rm -f "$dir"/crash-* "$dir"/timeout-* "$dir"/oom-* "$dir"/leak-*
    cp -n "$@" "$dir/corpus/" 2>/dev/null || true
    if "$build_dir/fuzz/bin/${name}_fuzz" -max_total_time="$seconds" -timeout=25 -detect_leaks=0 -print_final_stats=1 \
        -artifact_prefix="$dir/" "$dir/corpus" > "$dir/log" 2>&1; then
        echo 0 > "$dir/status"
    else
        echo 1 > "$dir/status"
    fi
}

declare -a names=()
while read -r name seeds; do
    if [[ $# -gt 0 && ! " $* " == *" $name "* ]]; then
        continue
    fi
    names+=("$name")
    # shellcheck disable=SC2086
    run_target "$name" $seeds &
    while [[ $(jobs -rp | wc -l) -ge $jobs_max ]]; do
        wait -n || true
    done
done < "$build_dir/fuzz/targets.txt"
wait

if [[ ${#names[@]} -eq 0 ]]; then
    echo "no such fuzz target: $*"
    exit 1
fi
status=0
for name in "${names[@]}"; do
    dir="$work/$name"
    # A log without these lines (a target that stopped at its first input) must still be reported.
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1 || true)
    cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$dir/log" | tail -1 || true)
    if [[ $(cat "$dir/status") == 0 ]]; then
        echo "fuzzed $name: ${runs:-?} runs, $cov"
        continue
    fi
    status=1
    echo "FINDING in $name (log: $dir/log):"
    tail -n 60 "$dir/log"
    for input in "$dir"/crash-* "$dir"/timeout-* "$dir"/oom-* "$dir"/leak-*; do
        [[ -e $input ]] || continue
        echo "input $input, $(stat -c %s "$input") bytes; first bytes:"
        od -A x -t x1z -v "$input" | head -n 32
        echo "whole input in base64:"
        base64 -w 0 "$input"
        echo
    done
done
exit $status
