#!/usr/bin/env bash
# Runs every test binary of a build whole, shuffled and repeated: each test must pass
# whatever ran before it in the same process (CTest runs one test per process).
# Usage: scripts/test-binaries.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
export QT_QPA_PLATFORM=offscreen
status=0
for t in "$build_dir"/tests/bin/*_tests; do
    if ! "$t" --gtest_shuffle --gtest_repeat=2 --gtest_brief=1 > "$t.shuffled.log" 2>&1; then
        echo "FAILED shuffled: $t (log: $t.shuffled.log)"
        grep -E '^\[  FAILED  \]|Failure' "$t.shuffled.log" | head -20 || true
        status=1
    else
        echo "passed shuffled and repeated: $(basename "$t")"
    fi
done
exit $status
