# Processes the benchmark starts, and what /proc says about them. Sourced by setup.sh.
#
# Every process is started through spawn, so that cleanup can stop exactly those, by their ids, whatever failed.

STARTED=()     # ids of the processes started and not yet stopped, oldest first
CLK_TCK=$(getconf CLK_TCK)

# Sleeps without starting a process: a read that times out on a pipe nobody writes to. Polling loops run this
# every few milliseconds, and a sleep(1) each time would cost more than what they measure.
exec {NAP_FD}<> <(:)
nap() { read -rt "$1" -u "$NAP_FD" || true; }

# The wall clock in microseconds, in NOW (no subshell, so it can be read right before an exec).
now() { NOW=${EPOCHREALTIME/./}; }

# spawn LOG COMMAND...: starts COMMAND in the background with its output in $WORK/LOG.log; its id in SPAWNED.
spawn() {
    local log=$1
    shift
    "$@" >"$WORK/$log.log" 2>&1 &
    SPAWNED=$!
    STARTED+=("$SPAWNED")
}

# True while the process runs (an exited one that is not yet reaped is a zombie: gone for our purposes).
alive() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) }
    [[ ${stat:0:1} != Z ]]
}

forget() {
    local keep=() pid
    for pid in "${STARTED[@]}"; do [[ $pid == "$1" ]] || keep+=("$pid"); done
    STARTED=("${keep[@]}")
}

# stop PID: asks it to end, then insists after two seconds; reaps it.
stop() {
    local pid=$1 tries=0
    if alive "$pid"; then
        kill -TERM "$pid" 2>/dev/null || true
        while alive "$pid" && ((tries++ < 100)); do nap 0.02; done
        alive "$pid" && kill -KILL "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null || true
    forget "$pid"
}

# Stops everything still running, newest first (the clients before their X server).
stop_all() {
    local i
    for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do stop "${STARTED[i]}"; done
    STARTED=()
}

# Processes started on our behalf by others (the session bus starts services itself) carry BENCH_TOKEN in their
# environment; they are stopped by id once the ones we started are gone.
stop_strays() {
    local environ pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [[ $pid != "$$" && $pid != "$BASHPID" ]] || continue
        if tr '\0' '\n' 2>/dev/null <"$environ" | grep -qx "BENCH_TOKEN=$BENCH_TOKEN"; then
            echo "bench: stopping $pid ($(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline")), started on our behalf" >&2
            kill -TERM "$pid" 2>/dev/null || true
        fi
    done
}

# CPU ticks (user + system, all threads) of a process, in TICKS; 0 once it is gone.
cpu_ticks() {
    local stat fields
    TICKS=0
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
    read -ra fields <<<"${stat##*) }"
    TICKS=$((fields[11] + fields[12]))
}

# mem_kb PID FIELD: a total from smaps_rollup (Rss, Pss, ...) in kB, in KB; empty when the process is gone.
mem_kb() {
    local key value unit
    KB=
    while read -r key value unit; do
        [[ $key == "$2:" ]] && { KB=$value; return 0; }
    done 2>/dev/null <"/proc/$1/smaps_rollup"
    return 0
}

# wait_exit PID SECONDS: the moment the process ended, in EXITED_AT (microseconds); empty if it is still running.
wait_exit() {
    local pid=$1 deadline
    now
    deadline=$((NOW + ${2%.*} * 1000000))
    EXITED_AT=
    while alive "$pid"; do
        now
        ((NOW < deadline)) || return 0
        nap 0.002
    done
    now
    EXITED_AT=$NOW
}

# wait_idle SINCE SECONDS PID...: how long after SINCE (microseconds) each process last used the CPU, once none of
# them has used any for 200 ms (watched for at least that long, and at most SECONDS, a whole number). In IDLE_MS,
# one value per PID: 0 when it used none after SINCE, -1 when it was still busy at the deadline.
wait_idle() {
    local since=$1 seconds=$2 start deadline quiet=200000 i busy
    shift 2
    local pids=("$@") last=() changed=()
    now
    start=$NOW
    deadline=$((NOW + seconds * 1000000))
    for i in "${!pids[@]}"; do
        cpu_ticks "${pids[i]}"
        last[i]=$TICKS
        changed[i]=$since
    done
    while :; do
        nap 0.02
        now
        busy=0
        for i in "${!pids[@]}"; do
            cpu_ticks "${pids[i]}"
            if ((TICKS != last[i])); then
                last[i]=$TICKS
                changed[i]=$NOW
            fi
            ((NOW - changed[i] >= quiet)) || busy=1
        done
        ((busy || NOW - start < quiet)) && ((NOW < deadline)) || break
    done
    IDLE_MS=()
    for i in "${!pids[@]}"; do
        if ((NOW - changed[i] < quiet)); then
            IDLE_MS[i]=-1
        else
            IDLE_MS[i]=$(((changed[i] - since) / 1000))
        fi
    done
}

# Everything started is stopped however the run ends; the logs stay when it failed.
cleanup() {
    local status=$?
    set +e
    trap - EXIT INT TERM
    stop_all
    stop_strays
    if ((status != 0)) || [[ -n $KEEP ]]; then
        echo "bench: logs in $WORK" >&2
    else
        rm -rf "$WORK"
    fi
    exit "$status"
}

# Our desktops and nobody else's: no Wayland, no session bus, configuration and runtime folders of our own (so
# the user's window manager and compositor settings do not change the figures).
isolate() {
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS DISPLAY
    mkdir -m 700 "$WORK/runtime"
    export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache"
    export XDG_DATA_HOME="$WORK/data" NO_AT_BRIDGE=1
    BENCH_TOKEN="bimzel-bench-$$-$RANDOM"
    export BENCH_TOKEN
}
