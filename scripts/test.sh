#!/bin/bash
# Installs what is needed, builds, and runs the whole test suite through CTest twice: the Release
# build in build/, then the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/ (a memory fault, a leak or undefined behaviour fails the test that caused it).
# Both runs go to the end; the exit status is non-zero if either failed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 0700 "$XDG_RUNTIME_DIR"

failed=()
bash scripts/build.sh
(cd build && ctest --output-on-failure --timeout 600) || failed+=("plain build (build/)")

# Debug keeps Qt's and our Q_ASSERTs (container bounds among them) on; TERMINAL_SANITIZE adds
# -O1 so that the instrumented suite stays quick.
BUILD_TYPE=Debug bash scripts/build.sh build-asan -DTERMINAL_SANITIZE=ON
(cd build-asan && ctest --output-on-failure --timeout 600) || failed+=("sanitizer build (build-asan/)")

if [ ${#failed[@]} -gt 0 ]; then
  printf 'tests failed in the %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "all tests passed in the plain and the sanitizer build"
