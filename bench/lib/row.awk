# One line of latest.csv from what "xprobe motion" printed (window, moves, distance, x distance, y distance,
# longest gap) and the figures program_case passes in.

{
    windows++
    moves += $2
    distance += $3
    axis = ($4 + $5) / 2
    axes += axis
    if (windows == 1 || $2 < min_moves) min_moves = $2
    if (windows == 1 || axis < min_axis) min_axis = axis
    if ($6 > gap) gap = $6
}

function per10s(t) { return t / tck * 10e6 / us }
# A drain that had not ended by the deadline (-1) shows as "busy".
function drained(x) { return x == "" ? "" : x < 0 ? "busy" : x }

END {
    split(ticks, cpu, " ")
    split(idle, drain, " ")
    steps = axes / 5 / secs                      # window steps per second actually made, all windows together
    prog_cpu = cpu[1] / tck / (us / 1e6)         # CPU seconds per second
    printf "%s,%d,%g,%d,%s,%s,", wm, n, secs, viewable, first, all
    if (windows)
        printf "%.1f,%.1f,%.1f,%.1f,%.1f,%.0f,", moves / windows / secs, min_moves / secs, distance / windows / secs,
               axes / windows / secs, min_axis / secs, gap
    else
        printf ",,,,,,"
    printf "%.2f,%.2f,%.2f,", per10s(cpu[1]), per10s(cpu[2]), per10s(cpu[3])
    printf "%s,", has_comp ? sprintf("%.2f", per10s(cpu[4])) : ""
    printf "%.2f,", probe * 10e6 / us
    printf "%s,%s,", steps ? sprintf("%.1f", prog_cpu / steps * 1e6) : "", mem
    printf "%s,%s,%s,%s,%s\n", exit_ms, drained(drain[1]), drained(drain[2]), has_comp ? drained(drain[3]) : "", xres
}
