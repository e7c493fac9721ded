#!/usr/bin/env bash
# Sets up, builds and runs every test headless.
# BUILD_DIR and CMAKE_ARGS choose another build (the sanitizer run of CI uses them).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
# shellcheck disable=SC2086
bash scripts/setup.sh "$build_dir" ${CMAKE_ARGS:-}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
