#!/usr/bin/env bash
# Builds the integer conversion's fuzzer with clang into build-fuzz/ and runs it on a copy of the seed corpus.
# Usage: tools/fuzz.sh [seconds] [libFuzzer options...]     seconds: default 60; 0 means no time limit
#   tools/fuzz.sh                        the CI run
#   tools/fuzz.sh 0 -runs=10000000       a long run
# Installs nothing (needs clang and libclang-rt-14-dev). Exits non-zero on any finding; the input that failed is
# left in build-fuzz/ as crash-*.
set -euo pipefail
top=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
build="${FUZZ_BUILD_DIR:-$top/build-fuzz}"
seconds=${1:-60}
shift || true
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is not installed" >&2; exit 2; }

CXX=clang++ cmake -S "$top/tests/fuzz" -B "$build" -G Ninja -DBIMZEL_FUZZ=ON >/dev/null
cmake --build "$build"

# libFuzzer adds what it finds to its first corpus folder: a scratch copy keeps the committed one as it is.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp -R "$top/tests/fuzz/corpus/." "$corpus/"
"$build/fuzz_conversion" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/" \
    -dict="$top/tests/fuzz/conversion.dict" "$@" "$corpus"
