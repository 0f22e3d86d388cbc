# The cases: the program with N windows under one window manager, and the peer programs. Sourced by setup.sh.
#
# Each case appends one CSV line; times are in milliseconds, CPU in seconds per 10 s, memory in kB.

PROGRAM_COLUMNS=wm,n,seconds,viewable,first_ms,all_ms,updates_mean,updates_min,speed,axis_mean,axis_min,gap_max_ms,\
cpu_prog,cpu_xvfb,cpu_wm,cpu_comp,cpu_probe,us_per_step,prog_rss_kb,prog_pss_kb,prog_anon_kb,x_rss0_kb,x_rss_kb,\
wm_rss0_kb,wm_rss_kb,wm_rss_end_kb,exit_ms,idle_wm_ms,idle_x_ms,idle_comp_ms,x_res0_kb,x_res_kb,x_res_prog_kb
PEER_COLUMNS=program,instances,wm,viewable,first_ms,all_ms,rss_kb,pss_kb,x_rss0_kb,x_rss_kb

VIEW_TIMEOUT=60   # seconds for all windows of a case to show; a case that misses it is reported as such

# viewed FILE SINCE: reads what "xprobe viewable" printed (times since the epoch) into VIEWABLE, FIRST_MS, ALL_MS
# (since SINCE, as $EPOCHREALTIME) and MAIN_WINDOW (the one window with a taskbar entry: the program's first
# window, which is shown last with /count). Empty when none showed.
viewed() {
    read -r VIEWABLE FIRST_MS ALL_MS MAIN_WINDOW < <(awk -v since="$2" '
        /^#/ { next }
        { t = $2 - since * 1000; shown++ }
        shown == 1 || t < first { first = t }
        t > all { all = t }
        $3 == "taskbar" { main = $1 }
        END {
            if (shown) printf "%d %.1f %.1f %s\n", shown, first, all, main ? main : "-"
            else print "0 - - -"
        }' "$1")
    [[ $FIRST_MS != - ]] || FIRST_MS= ALL_MS=
}

# x_resources PID: what the X server accounts to its clients (XRes: pixmaps and other resources), in XRES_KB for
# all clients together and in XRES_PID_KB for the client of process PID. Unlike the server's RSS, this leaves out
# the heap the server keeps after peaks and names who holds what.
x_resources() {
    read -r XRES_KB XRES_PID_KB < <(xrestop -b -m 1 2>/dev/null | awk -v pid="$1" '
        / - .*\( PID:/ { mine = $0 ~ ("PID: *" pid " *\\)") }
        /(pixmap|other) bytes/ { bytes = $NF; sub(/^~/, "", bytes); all += bytes; if (mine) own += bytes }
        END { printf "%.0f %.1f\n", all / 1024, own / 1024 }')
}

# launch COUNT MATCH INSTANCES DIR COMMAND...: starts INSTANCES copies of COMMAND and times their windows (COUNT
# of them, found by MATCH) from the exec. Sets PIDS (the copies' ids), PROGRAM (the first) and what viewed sets.
# The probe watches before the first exec, so that nothing is missed however quickly it shows.
launch() {
    local count=$1 match=$2 instances=$3 dir=$4 probe since i
    shift 4
    spawn "${dir#"$WORK"/}/viewable" "$XPROBE" viewable "$count" "$VIEW_TIMEOUT" "$match" 0
    probe=$SPAWNED
    wait_for 10 "the probe" grep -q '^# watching' "$dir/viewable.log"
    since=$EPOCHREALTIME
    PIDS=()
    for ((i = 0; i < instances; i++)); do
        spawn "${dir#"$WORK"/}/program-$i" "$@"
        PIDS+=("$SPAWNED")
    done
    PROGRAM=${PIDS[0]}
    wait "$probe" || true
    forget "$probe"
    viewed "$dir/viewable.log" "$since"
}

# motion DIR SECONDS: moves seen on the screen for SECONDS, and the CPU the processes used meanwhile (ticks in
# CPU_TICKS: program, Xvfb, window manager, compositor; over CPU_US microseconds). The probe's own CPU, which the
# others do not get, goes to PROBE_CPU (seconds).
motion() {
    local dir=$1 seconds=$2 pids=("$PROGRAM" "$XVFB" "$WM" "$COMP") before=() i start user system TIMEFORMAT='%U %S'
    for i in "${!pids[@]}"; do cpu_ticks "${pids[i]}"; before[i]=$TICKS; done
    now
    start=$NOW
    { time "$XPROBE" motion "$seconds" "pid=$PROGRAM" >"$dir/motion.txt"; } 2>"$dir/probe-cpu.txt"
    read -r user system <"$dir/probe-cpu.txt"
    PROBE_CPU=$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')
    now
    CPU_US=$((NOW - start))
    CPU_TICKS=()
    for i in "${!pids[@]}"; do cpu_ticks "${pids[i]}"; CPU_TICKS[i]=$((TICKS - before[i])); done
}

# activate WINDOW SECONDS: makes WINDOW the active one and sees that it stays so for half a second: activations the
# program asked for while a busy window manager had not got round to them can still take the focus elsewhere.
activate() {
    local deadline
    now
    deadline=$((NOW + $2 * 1000000))
    while ((NOW < deadline)); do
        timeout "$2" xdotool windowactivate --sync "$1" >/dev/null 2>&1 || return 1
        nap 0.5
        (($(xdotool getactivewindow 2>/dev/null || echo 0) == $1)) && return 0
        now
    done
    return 1
}

# close_main N: closes the first window the way a user does (activate it, Alt+F4 to the window manager) and times
# the program's exit (EXIT_MS, from just before the key is typed, so xdotool's own few milliseconds count too) and
# the drain after it (IDLE_MS: window manager, Xvfb, compositor). A window manager busy with N windows may take a
# while for each step, so the patience grows with N.
close_main() {
    local closed patience=$((10 + $1 / 25))
    EXIT_MS= IDLE_MS=()
    if [[ $MAIN_WINDOW == - ]] || ! activate "$MAIN_WINDOW" "$patience"; then
        echo "bench: could not activate the first window; the program is stopped instead" >&2
        EXIT_MS="not closed"
        stop "$PROGRAM"
        return 0
    fi
    now
    closed=$NOW
    xdotool key alt+F4
    wait_exit "$PROGRAM" "$patience"
    if [[ -z $EXITED_AT ]]; then
        echo "bench: the program did not end within $patience s of Alt+F4" \
             "(active window $(xdotool getactivewindow 2>&1), first window $((MAIN_WINDOW)))" >&2
        xwininfo -id "$MAIN_WINDOW" >&2 || true
        EXIT_MS=">$((patience * 1000))"
        stop "$PROGRAM"
        return 0
    fi
    EXIT_MS=$(((EXITED_AT - closed) / 1000))
    stop "$PROGRAM"
    wait_idle "$EXITED_AT" "$patience" $(desktop_pids)
}

# program_case WM N SECONDS: one line of the main table.
program_case() {
    local wm=$1 n=$2 seconds=$3 dir="$WORK/$1-$2"
    local x_rss0 wm_rss0 x_rss wm_rss prog_rss prog_pss prog_anon wm_rss_end x_res0 x_res x_res_prog started=$SECONDS
    mkdir -p "$dir"
    echo "bench: $wm, $n window(s)" >&2
    desktop_start "$wm"
    mem_kb "$XVFB" Rss; x_rss0=$KB
    mem_kb "$WM" Rss; wm_rss0=$KB
    x_resources 0; x_res0=$XRES_KB

    launch "$n" class=bimzel 1 "$dir" "$BIMZEL" /count "$n"
    nap 1 # past the start-up: the compositor takes each new window's picture once
    motion "$dir" "$seconds"
    mem_kb "$PROGRAM" Rss; prog_rss=$KB
    mem_kb "$PROGRAM" Pss; prog_pss=$KB
    mem_kb "$PROGRAM" Anonymous; prog_anon=$KB
    cat "/proc/$PROGRAM/smaps" >"$dir/program.smaps" 2>/dev/null || true # for a look with --keep
    mem_kb "$XVFB" Rss; x_rss=$KB
    mem_kb "$WM" Rss; wm_rss=$KB
    x_resources "$PROGRAM"; x_res=$XRES_KB x_res_prog=$XRES_PID_KB

    close_main "$n"
    mem_kb "$WM" Rss; wm_rss_end=$KB
    desktop_stop

    awk -v wm="$DESKTOP" -v n="$n" -v secs="$seconds" -v viewable="$VIEWABLE" -v first="$FIRST_MS" \
        -v all="$ALL_MS" -v us="$CPU_US" -v tck="$CLK_TCK" -v ticks="${CPU_TICKS[*]}" -v probe="$PROBE_CPU" \
        -v has_comp="${COMP:+1}" \
        -v mem="$prog_rss,$prog_pss,$prog_anon,$x_rss0,$x_rss,$wm_rss0,$wm_rss,$wm_rss_end" -v exit_ms="$EXIT_MS" \
        -v idle="${IDLE_MS[*]}" -v xres="$x_res0,$x_res,$x_res_prog" -f "$BENCH/lib/row.awk" "$dir/motion.txt" >>"$RESULTS/latest.csv"
    echo "bench: ... $((SECONDS - started)) s" >&2
}

# peer_case WM PROGRAM INSTANCES MATCH: start-up and memory of a peer program, per instance.
peer_case() {
    local wm=$1 program=$2 count=$3 match=$4 dir="$WORK/$1-$2-$3" i x_rss0 x_rss rss=0 pss=0
    mkdir -p "$dir"
    echo "bench: $wm, $count $program" >&2
    desktop_start "$wm"
    mem_kb "$XVFB" Rss; x_rss0=$KB
    launch "$count" "$match" "$count" "$dir" "/usr/games/$program"
    nap 0.5 # past the start-up: what the instances hold once they run
    for i in "${PIDS[@]}"; do
        mem_kb "$i" Rss; rss=$((rss + ${KB:-0}))
        mem_kb "$i" Pss; pss=$((pss + ${KB:-0}))
    done
    mem_kb "$XVFB" Rss; x_rss=$KB
    desktop_stop
    echo "$program,$count,$DESKTOP,$VIEWABLE,$FIRST_MS,$ALL_MS,$((rss / count)),$((pss / count)),$x_rss0,$x_rss" \
        >>"$RESULTS/peers.csv"
}
