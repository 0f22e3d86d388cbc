#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program; arguments go to the program (e.g. /count 5).
set -euo pipefail
top=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
"$top/tools/deps.sh" build
cmake -S "$top" -B "$top/build" -G Ninja -DBUILD_TESTING=OFF >/dev/null
cmake --build "$top/build" --target bimzel
exec "$top/build/bimzel" "$@"
