# The tables and the plot, from the CSV files alone (so a report can be made again without a run). Sourced by
# run.sh.

# program_table CSV: the main table, one row per desktop and window count. Memory per extra window compares each
# row with the same desktop's one-window row.
program_table() {
    awk -F, '
        function c(name) { return $(col[name]) }
        function na(x) { return x == "" ? "–" : x }
        function ms(x) { return x == "" ? "–" : x ~ /^[0-9.]+$/ ? sprintf("%.0f", x) : x }
        FNR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
        NR == FNR {
            if (c("n") == 1) {
                rss1[c("wm")] = c("prog_rss_kb"); pss1[c("wm")] = c("prog_pss_kb"); own1[c("wm")] = c("prog_anon_kb")
            }
            next
        }
        FNR == 2 {
            print "| Desktop | N | viewable ms: first / all | updates/s per window: mean (min) | speed px/s " \
                  "| per axis px/s: mean (min) | CPU s per 10 s: program / Xvfb / WM / compositor / probe " \
                  "| program µs per window step | program KB per extra window: RSS / Pss / anonymous " \
                  "| Xvfb KB per window | X resources KB per window: all clients / the program " \
                  "| WM RSS growth MB: open / after exit " \
                  "| exit ms after Alt+F4 | idle ms after exit: WM / Xvfb / compositor |"
            print "|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|"
        }
        {
            n = c("n"); wm = c("wm"); in_wm = c("cpu_comp") == ""
            all = c("viewable") < n ? sprintf("only %d in %d s", c("viewable"), timeout) : ms(c("all_ms"))
            extra = "–"
            if (n > 1 && (wm in rss1))
                extra = sprintf("%.0f / %.0f / %.0f", (c("prog_rss_kb") - rss1[wm]) / (n - 1),
                                (c("prog_pss_kb") - pss1[wm]) / (n - 1), (c("prog_anon_kb") - own1[wm]) / (n - 1))
            wm_end = c("wm_rss_end_kb") == "" ? "–" : sprintf("%.1f", (c("wm_rss_end_kb") - c("wm_rss0_kb")) / 1024)
            printf "| %s | %d | %s / %s | %s (%s) | %s | %s (%s) ", wm, n, ms(c("first_ms")), all,
                   na(c("updates_mean")), na(c("updates_min")), na(c("speed")), na(c("axis_mean")), na(c("axis_min"))
            printf "| %s / %s / %s / %s / %s | %s | %s ", c("cpu_prog"), c("cpu_xvfb"), c("cpu_wm"),
                   in_wm ? "(in WM)" : c("cpu_comp"), c("cpu_probe"), na(c("us_per_step")), extra
            xres = c("x_res_kb") == "" ? "–" : sprintf("%.0f / %.1f", (c("x_res_kb") - c("x_res0_kb")) / n,
                                                      c("x_res_prog_kb") / n)
            printf "| %.0f | %s | %.1f / %s ", (c("x_rss_kb") - c("x_rss0_kb")) / n, xres,
                   (c("wm_rss_kb") - c("wm_rss0_kb")) / 1024, wm_end
            printf "| %s | %s / %s / %s |\n", ms(c("exit_ms")), ms(c("idle_wm_ms")), ms(c("idle_x_ms")),
                   in_wm ? "(in WM)" : ms(c("idle_comp_ms"))
        }' timeout="$VIEW_TIMEOUT" "$1" "$1"
}

# peer_table PEERS_CSV PROGRAM_CSV: the peers next to the program with one and with 20 windows (one process each).
peer_table() {
    echo "| Program | Desktop | instances | viewable ms: first / all | RSS KB per instance | Pss KB per instance" \
         "| Xvfb KB per window |"
    echo "|---|---|--:|--:|--:|--:|--:|"
    awk -F, '
        function c(name) { return $(col[name]) }
        function ms(x) { return x == "" ? "–" : sprintf("%.0f", x) }
        FNR == 1 { delete col; for (i = 1; i <= NF; i++) col[$i] = i; next }
        NR == FNR {
            printf "| %s | %s | %d | %s / %s | %d | %d | %.0f |\n", c("program"), c("wm"), c("instances"),
                   ms(c("first_ms")), ms(c("all_ms")), c("rss_kb"), c("pss_kb"),
                   (c("x_rss_kb") - c("x_rss0_kb")) / c("instances")
            next
        }
        c("n") == 1 || c("n") == 20 {
            printf "| bimzel /count %d | %s | 1 | %s / %s | %d | %d | %.0f |\n", c("n"), c("wm"), ms(c("first_ms")),
                   ms(c("all_ms")), c("prog_rss_kb"), c("prog_pss_kb"), (c("x_rss_kb") - c("x_rss0_kb")) / c("n")
        }' "$1" "$2"
}

# plot CSV PNG: updates per second, speed and program CPU against the window count, one line per desktop.
plot() {
    local desktops
    desktops=$(awk -F, 'NR > 1 && !seen[$1]++ { printf "%s ", $1 }' "$1")
    # gnuplot warns about ranges with a single window count; only a failure is worth showing.
    gnuplot -e "csv='$1'; png='$2'; desktops='$desktops'" "$BENCH/plot.gp" 2>"$WORK/gnuplot.log" ||
        { cat "$WORK/gnuplot.log" >&2; return 1; }
}

# What the columns mean, where it is not plain.
notes() {
    cat <<'EOF'
- *viewable*: from the exec to the first and to the last of the windows being viewable (mapped, and its frame too).
- *updates/s*, *speed*: the moves of each window's frame seen on the root (ConfigureNotify), per window; *min* is the
  slowest window. Per axis: the x and y distances averaged; a diagonal step of 5 units moves 5 on each axis.
- *CPU*: user + system time while the moves were counted; *probe* is the counting client itself.
- *µs per window step*: program CPU / (N × steps made per second, from the per-axis distance / 5).
- *per extra window*: (figure at N − figure at N = 1) / (N − 1), same desktop. RSS and Pss count the pages of the
  libraries, and Pss shares them with every other process on the machine that maps them at the moment;
  *anonymous* (the program's heap and other memory of its own) depends on nothing else.
- *Xvfb KB per window*: Xvfb RSS with the windows up minus before the program started, over N (at N = 1 it holds
  what the program's first connection and window cost once).
- At 500 windows the screen lags behind the program by a backlog of moves that changes while they are counted, so
  the speed seen can differ from the program's either way.
- *idle after exit*: when each process last used CPU after the program's exit, once none had used any for 200 ms
  (CPU time counts in 10 ms ticks, so 0 means less than a tick).
EOF
}

# report: latest.md from the CSV files, echoed.
report() {
    {
        echo "# Benchmark: $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPU(s), screen $SCREEN," \
             "${SECONDS_PER_CASE} s per measurement"
        echo
        echo "Program: $BIMZEL ($(git -C "$TOP" describe --always --dirty 2>/dev/null || echo "no git"))." \
             "Load average before the run: ${LOAD_BEFORE:-?} (other work on the machine shares its CPUs)."
        echo
        program_table "$RESULTS/latest.csv"
        echo
        peer_table "$RESULTS/peers.csv" "$RESULTS/latest.csv"
        echo
        notes
        echo
        echo "Plot: plot.png. Raw figures: latest.csv, peers.csv."
    } >"$RESULTS/latest.md"
    cat "$RESULTS/latest.md"
}
