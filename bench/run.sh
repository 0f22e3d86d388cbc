#!/usr/bin/env bash
# The benchmark: the program with 1 to 500 windows on a desktop of its own (Xvfb 1920x1080, openbox with picom,
# then xfwm4 compositing itself), and the peer programs xteddy and oneko for comparison.
#
#   bench/run.sh            the full run: N = 1, 20, 50, 100, 500 under both desktops, 10 s measurements;
#                           the peers (1 and 20 of each) under the first
#   bench/run.sh --quick    a smoke run: N = 1, 20 under openbox+picom, 3 s measurements
#   options: --counts 1,20,...  --wms openbox,xfwm4  --seconds S  --keep (keep the work folder with its logs)
#
# Writes results/latest.md (the tables), results/latest.csv and results/peers.csv (the figures), results/plot.png;
# --quick writes them to results/quick/ instead. Needs the program and the probe built (cmake --build build
# --target bimzel xprobe) and the packages from tools/deps.sh bench.
set -euo pipefail
BENCH=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
source "$BENCH/lib/setup.sh"

source "$BENCH/lib/report.sh"

WMS=(openbox xfwm4)
COUNTS=(1 20 50 100 500)
SECONDS_PER_CASE=10
PEERS=(xteddy:1 xteddy:20 oneko:1 oneko:20)
RESULTS="$BENCH/results"

quick_sizes() { WMS=(openbox) COUNTS=(1 20) PEERS=(xteddy:1 xteddy:20 oneko:1); }
own_option() { :; }

check_tools() {
    local tool missing=()
    for tool in Xvfb openbox picom xfwm4 dbus-daemon xdotool xprop gnuplot timeout \
        /usr/games/xteddy /usr/games/oneko; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    if ((${#missing[@]})); then
        echo "bench: missing ${missing[*]}; tools/deps.sh bench installs them" >&2
        exit 1
    fi
    if [[ ! -x $BIMZEL || ! -x $XPROBE ]]; then
        echo "bench: build first: cmake --build $BUILD --target bimzel xprobe (or set BIMZEL and XPROBE)" >&2
        exit 1
    fi
}

# One start that is not measured, so that the first case does not pay for reading the libraries from disk.
warm_up() {
    local dir="$WORK/warm-up"
    mkdir -p "$dir"
    desktop_start openbox
    launch 1 class=bimzel 1 "$dir" "$BIMZEL"
    stop "$PROGRAM"
    desktop_stop
}

peer_match() {
    case $1 in
    xteddy) echo class=xteddy ;;
    oneko) echo name=/usr/games/oneko ;; # oneko names its window after its command line and says nothing else
    esac
}

main() {
    parse_args "$@"
    check_tools
    WORK=$(mktemp -d /tmp/bimzel-bench.XXXXXX)
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    isolate
    mkdir -p "$RESULTS"
    echo "$PROGRAM_COLUMNS" >"$RESULTS/latest.csv"
    echo "$PEER_COLUMNS" >"$RESULTS/peers.csv"

    local wm n peer started=$SECONDS
    LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)
    warm_up
    for wm in "${WMS[@]}"; do
        for n in "${COUNTS[@]}"; do program_case "$wm" "$n" "$SECONDS_PER_CASE"; done
    done
    # The peers under the first desktop only: what they are compared on (start-up, memory) hardly depends on it.
    for peer in "${PEERS[@]}"; do
        peer_case "${WMS[0]}" "${peer%:*}" "${peer#*:}" "$(peer_match "${peer%:*}")"
    done

    report
    plot "$RESULTS/latest.csv" "$RESULTS/plot.png"
    echo "bench: written to $RESULTS in $((SECONDS - started)) s" >&2
}

main "$@"
