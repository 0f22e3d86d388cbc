# A desktop of our own: Xvfb, a window manager and a compositor, from the tests' xdesktop.py. Sourced by setup.sh.
#
# Each case gets a fresh one, so that the X server's and the window manager's memory start from the same point
# every time rather than from the high-water mark of the case before.
#
# desktop_start sets DISPLAY and XVFB, WM, COMP (process ids; COMP is empty when the window manager composites
# itself) and DESKTOP (a label for the tables).

SCREEN=1920x1080x24

# wait_for SECONDS WHAT COMMAND...: polls COMMAND until it succeeds; fails the run with WHAT after SECONDS.
wait_for() {
    local seconds=$1 what=$2 deadline
    shift 2
    now
    deadline=$((NOW + seconds * 1000000))
    until "$@" >/dev/null 2>&1; do
        now
        if ((NOW > deadline)); then
            echo "bench: timed out after ${seconds}s waiting for $what" >&2
            return 1
        fi
        nap 0.05
    done
}

desktop_start() {
    local comp
    # The tests' desktop, started the same way; its line of ids comes first in its log. Emptied here, as the
    # background start would empty it only some time later: the line of the desktop before must not be read.
    : >"$WORK/desktop.log"
    XPROBE=$XPROBE spawn desktop python3 "$TOP/tests/e2e/xdesktop.py" --screen "${SCREEN%x*}" --wm "$1"
    wait_for 30 "the desktop" grep -q '^:' "$WORK/desktop.log" || { cat "$WORK/desktop.log" >&2; return 1; }
    read -r DISPLAY XVFB WM comp < <(grep -m 1 '^:' "$WORK/desktop.log")
    export DISPLAY
    COMP=${comp#-}
    case $1 in
    openbox) DESKTOP="openbox+picom" ;;
    xfwm4) DESKTOP="xfwm4" ;;
    esac
    # Start-up work must not count towards what the case measures: the compositor's first paint of the whole
    # screen, for one, comes a moment after it takes the screen and adds the frame buffer to the X server's memory.
    wait_idle 0 5 $(desktop_pids)
    settle_memory "$XVFB"
}

# settle_memory PID: waits (up to 5 s) until the process's resident memory has stayed the same for a second.
settle_memory() {
    local last steady=0 tries=0
    mem_kb "$1" Rss
    while ((steady < 4 && tries++ < 20)); do
        last=$KB
        nap 0.25
        mem_kb "$1" Rss
        if [[ $KB == "$last" ]]; then ((steady += 1)); else steady=0; fi
    done
}

desktop_pids() { echo "$WM" "$XVFB" ${COMP:+"$COMP"}; }

desktop_stop() {
    stop_all
    unset DISPLAY
}
