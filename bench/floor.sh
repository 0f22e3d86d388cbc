#!/usr/bin/env bash
# The program side by side with its floor: bimzel-floor makes the same X requests on plain xcb and nothing else,
# so the ratio program / floor is what the toolkit and our own code cost on top of what the desktop must do
# anyway. Runs alternate (floor, program, floor, program, ...), each on a fresh Xvfb 1920x1080, so that the load of
# whatever else runs on the machine falls on both alike; the figures are medians of the pairs and the ratios those
# of each pair. With one window, bare-qt (one Qt window painting an ellipse) runs first in each pair too.
#
#   bench/floor.sh            N = 1, 50, 100, 500 under openbox+picom and xfwm4, 3 pairs, 10 s of motion
#   bench/floor.sh --quick    a smoke run: N = 1, 100 under openbox+picom, 2 pairs, 3 s
#   options: --counts 1,100,...  --wms openbox,xfwm4  --pairs K  --seconds S  --keep (keep the logs)
#
# Per run: the time from the exec until all N windows are viewable; with N > 1 also, over S seconds of motion, the
# on-screen updates per second per window and speed per axis, the CPU of the client (and of Xvfb, the window
# manager and the compositor) per 10 s, and the X server's memory per window (Xvfb RSS growth / N).
# Writes results/floor.md (the table) and results/floor.csv (every run's figures); --quick writes them to
# results/quick/. Needs cmake --build build --target bimzel xprobe bimzel-floor bare-qt.
set -euo pipefail
BENCH=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
source "$BENCH/lib/setup.sh"
FLOOR=${FLOOR:-$BUILD/bench/bimzel-floor}
BARE_QT=${BARE_QT:-$BUILD/bench/bare-qt}

source "$BENCH/lib/floor_report.sh"

WMS=(openbox xfwm4)
COUNTS=(1 50 100 500)
PAIRS=3
SECONDS_PER_CASE=10
RESULTS="$BENCH/results"
COLUMNS_CSV=wm,n,pair,client,figure,value

quick_sizes() { WMS=(openbox) COUNTS=(1 100) PAIRS=2; }
own_option() {
    case $1 in
    --pairs) PAIRS=$2 OWN_SHIFT=2 ;;
    esac
}

check_tools() {
    local tool missing=()
    for tool in Xvfb openbox picom xfwm4 dbus-daemon xdotool xprop timeout; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    if ((${#missing[@]})); then
        echo "bench: missing ${missing[*]}; tools/deps.sh bench installs them" >&2
        exit 1
    fi
    local binary
    for binary in "$BIMZEL" "$XPROBE" "$FLOOR" "$BARE_QT"; do
        if [[ ! -x $binary ]]; then
            echo "bench: $binary missing: cmake --build $BUILD --target bimzel xprobe bimzel-floor bare-qt" \
                 "(or set BIMZEL, XPROBE, FLOOR and BARE_QT)" >&2
            exit 1
        fi
    done
}

# The command and the window match of each client.
client_command() {
    case $1 in
    floor) CMD=("$FLOOR" "$2") MATCH=class=bimzel-floor ;;
    program) CMD=("$BIMZEL" /count "$2") MATCH=class=bimzel ;;
    bare) CMD=("$BARE_QT") MATCH=class=bare-qt ;;
    esac
}

# One start of each that is not measured, so that the first run does not pay for reading the libraries from disk.
warm_up() {
    local client dir="$WORK/warm-up"
    mkdir -p "$dir"
    desktop_start openbox
    for client in bare floor program; do
        client_command "$client" 1
        launch 1 "$MATCH" 1 "$dir" "${CMD[@]}"
        stop "$PROGRAM"
    done
    desktop_stop
}

# record WM N PAIR CLIENT FIGURE VALUE: one line of floor.csv; an empty value (nothing measured) is left out.
record() {
    [[ -n $6 ]] && echo "$1,$2,$3,$4,$5,$6" >>"$RESULTS/floor.csv"
    return 0
}

# measure_run WM N PAIR CLIENT: one run of one client on a fresh desktop.
measure_run() {
    local wm=$1 n=$2 pair=$3 client=$4 dir="$WORK/$1-$2-$3-$4" x_rss0
    mkdir -p "$dir"
    desktop_start "$wm"
    mem_kb "$XVFB" Rss; x_rss0=$KB
    client_command "$client" "$n"
    launch "$n" "$MATCH" 1 "$dir" "${CMD[@]}"
    ((VIEWABLE == n)) && record "$DESKTOP" "$n" "$pair" "$client" view_ms "$ALL_MS"
    if ((n > 1 && VIEWABLE == n)); then
        nap 1 # past the start-up: the compositor takes each new window's picture once
        motion "$dir" "$SECONDS_PER_CASE"
        record_motion "$n" "$pair" "$client" "$dir/motion.txt"
        mem_kb "$XVFB" Rss
        record "$DESKTOP" "$n" "$pair" "$client" x_kb_per_window "$(((KB - x_rss0) / n))"
        mem_kb "$PROGRAM" Rss
        record "$DESKTOP" "$n" "$pair" "$client" client_rss_kb "$KB"
    fi
    stop "$PROGRAM"
    desktop_stop
    echo "bench: $DESKTOP N=$n pair $pair $client: viewable $VIEWABLE/$n, all in ${ALL_MS:-?} ms" >&2
}

# record_motion N PAIR CLIENT MOTION_TXT: updates and speed from what "xprobe motion" printed, and the CPU that
# motion() counted meanwhile (client, Xvfb, window manager, compositor), per 10 s.
record_motion() {
    local figure value
    while read -r figure value; do
        record "$DESKTOP" "$1" "$2" "$3" "$figure" "$value"
    done < <(awk -v secs="$SECONDS_PER_CASE" -v us="$CPU_US" -v tck="$CLK_TCK" -v ticks="${CPU_TICKS[*]}" -v comp="$COMP" '
        { windows++; moves += $2; axes += ($4 + $5) / 2; if (windows == 1 || $2 < least) least = $2 }
        END {
            if (windows) {
                printf "updates_per_s %.1f\nupdates_min_per_s %.1f\n", moves / windows / secs, least / secs
                printf "axis_px_per_s %.1f\n", axes / windows / secs
            }
            n = split(ticks, cpu, " ")
            split("cpu_client cpu_xvfb cpu_wm cpu_comp", name, " ")
            for (i = 1; i <= n; i++)
                if (i < 4 || comp != "") # none of its own: xfwm4 composites itself
                    printf "%s %.2f\n", name[i], cpu[i] / tck * 10e6 / us
            # Per update seen on the screen, since a client that gets more of its moves through also makes the
            # desktop work more.
            if (moves) {
                printf "client_us_per_update %.1f\n", cpu[1] / tck * 1e6 / (moves * us / 1e6 / secs)
                printf "xvfb_us_per_update %.1f\n", cpu[2] / tck * 1e6 / (moves * us / 1e6 / secs)
            }
        }' "$4")
}

# One desktop, one window count: the pairs, interleaved.
measure_pairs() {
    local wm=$1 n=$2 pair client clients=(floor program)
    ((n == 1)) && clients=(bare floor program)
    for ((pair = 1; pair <= PAIRS; pair++)); do
        for client in "${clients[@]}"; do measure_run "$wm" "$n" "$pair" "$client"; done
    done
}

main() {
    parse_args "$@"
    check_tools
    WORK=$(mktemp -d /tmp/bimzel-floor.XXXXXX)
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    isolate
    mkdir -p "$RESULTS"
    echo "$COLUMNS_CSV" >"$RESULTS/floor.csv"

    local wm n started=$SECONDS
    LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)
    warm_up
    for wm in "${WMS[@]}"; do
        for n in "${COUNTS[@]}"; do measure_pairs "$wm" "$n"; done
    done
    floor_report "$RESULTS/floor.csv" >"$RESULTS/floor.md"
    cat "$RESULTS/floor.md"
    echo "bench: written to $RESULTS in $((SECONDS - started)) s" >&2
}

main "$@"
