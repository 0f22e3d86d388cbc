# What both benchmarks start from: the build's programs (each can be named by its variable instead) and the shared
# parts. Sourced by run.sh and floor.sh once BENCH is set.
export LC_ALL=C # a decimal point in EPOCHREALTIME and in awk's numbers

TOP=$(dirname -- "$BENCH")
BUILD=${BUILD_DIR:-$TOP/build}
BIMZEL=${BIMZEL:-$BUILD/bimzel}
XPROBE=${XPROBE:-$BUILD/tests/xprobe}

source "$BENCH/lib/procs.sh"
source "$BENCH/lib/args.sh"
source "$BENCH/lib/desktop.sh"
source "$BENCH/lib/cases.sh"
