#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The end-to-end tests start their own Xvfb, openbox and
# picom, so no desktop is needed.
set -euo pipefail
top=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
build="${BUILD_DIR:-$top/build}"
"$top/tools/deps.sh" test
cmake -S "$top" -B "$build" -G Ninja -DBUILD_TESTING=ON >/dev/null
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j2 "$@"
