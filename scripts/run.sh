#!/usr/bin/env bash
# Sets up, builds and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the application needs: itself, the files beside it and the manual. The
# tests and benchmarks are built by scripts/test.sh.
TARVOK_TARGETS="tarvoklab manual" bash scripts/setup.sh build
exec build/bin/tarvoklab
