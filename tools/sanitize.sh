#!/usr/bin/env bash
# Builds everything with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# the whole test suite against it; the end-to-end tests then run the sanitized program. Arguments go to ctest.
set -euo pipefail
top=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
build="${ASAN_BUILD_DIR:-$top/build-asan}"
"$top/tools/deps.sh" test
sanitize="-fsanitize=address,undefined"
# The Windows program is not built with the sanitizers, so its Wine tests are left to the plain build.
cmake -S "$top" -B "$build" -G Ninja -DBUILD_TESTING=ON -DCMAKE_BUILD_TYPE=Debug -DBIMZEL_WINE_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$sanitize -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
cmake --build "$build"

# A finding ends the program with exit code 86, which no test takes for the program's own 0 or 1.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:exitcode=86:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$top/tests/sanitizers.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=86"
cd "$build"
ctest --output-on-failure -j2 "$@"
