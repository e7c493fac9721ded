#!/usr/bin/env bash
# Installs what the build needs and is not there yet (Debian 12), then configures and builds.
# Usage: scripts/setup.sh BUILD_DIR [extra cmake arguments]
# TARVOK_TARGETS names the targets to build (all of them when unset).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake make pkg-config qt6-base-dev qt6-svg-dev qt6-translations-l10n
          libgl-dev libhidapi-dev libgtest-dev libgmock-dev poppler-utils)
# The fuzz build compiles with clang and links its libFuzzer.
if [[ " $* " == *" -DTARVOK_FUZZ=ON "* ]]; then
  packages+=(clang libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

build_dir="$1"; shift
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
targets=()
for t in ${TARVOK_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build_dir" -j"$(nproc)" "${targets[@]}"
