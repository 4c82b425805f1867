#!/bin/bash
# Configures and builds the project into build/ (Release unless BUILD_TYPE says otherwise).
#   build.sh [DIR [CMAKE_OPTION...]]   another build directory and its options, e.g. the
#                                      sanitizer build: BUILD_TYPE=Debug build.sh build-asan -DTERMINAL_SANITIZE=ON
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
[ $# -gt 0 ] && shift
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
