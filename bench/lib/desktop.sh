# A desktop of our own: Xvfb, a window manager and a compositor. Sourced by run.sh.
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

start_xvfb() {
    local number= file="$WORK/displayfd"
    : >"$file"
    # -displayfd: Xvfb picks a free display and writes its number once it accepts clients.
    spawn xvfb Xvfb -displayfd 3 -screen 0 "$SCREEN" +extension Composite -nolisten tcp -noreset 3>"$file"
    XVFB=$SPAWNED
    wait_for 10 "Xvfb" grep -q . "$file"
    read -r number <"$file"
    export DISPLAY=":$number"
}

wm_running() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]]; }
compositing() { "$XPROBE" compositor; }

start_openbox_picom() {
    spawn openbox openbox
    WM=$SPAWNED
    wait_for 10 "openbox" wm_running
    spawn picom picom --backend xrender
    COMP=$SPAWNED
    wait_for 10 "picom" compositing
    DESKTOP="openbox+picom"
}

# xfwm4 reads its settings (the Alt+F4 binding among them) through xfconfd on a session bus: a private bus and
# xfconfd are started for it, and only it sees them.
start_xfwm4() {
    local address="$WORK/dbus-address"
    : >"$address"
    spawn dbus dbus-daemon --session --nofork --print-address=3 3>"$address"
    wait_for 10 "the session bus" grep -q . "$address"
    read -r address <"$address"
    local xfconfd
    xfconfd=$(compgen -G '/usr/lib/*/xfce4/xfconf/xfconfd' | head -n 1)
    DBUS_SESSION_BUS_ADDRESS=$address spawn xfconfd "$xfconfd"
    DBUS_SESSION_BUS_ADDRESS=$address spawn xfwm4 xfwm4 --compositor=on
    WM=$SPAWNED
    COMP=
    wait_for 10 "xfwm4" wm_running
    wait_for 10 "xfwm4's compositor" compositing
    DESKTOP="xfwm4"
}

desktop_start() {
    start_xvfb
    case $1 in
    openbox) start_openbox_picom ;;
    xfwm4) start_xfwm4 ;;
    *) echo "bench: unknown window manager $1" >&2; return 1 ;;
    esac
    # The first key typed through XTEST switches the keyboard device the server reports, and the window manager
    # answers by dropping and taking again its key bindings; an Alt+F4 typed meanwhile goes to the window instead.
    # So one harmless key goes first, long before the Alt+F4 that is timed.
    xdotool key Shift_L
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
