# The table of floor.sh, from floor.csv alone (so that it can be made again without a run). Sourced by floor.sh.

# floor_report CSV: the markdown table on stdout. Each ratio is program / reference within one pair (the runs next
# to each other in time); the median and the range of those ratios, beside the medians of the figures themselves.
floor_report() {
    echo "# The program against its floor: $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPU(s), screen $SCREEN"
    echo
    echo "Program: $BIMZEL ($(git -C "$TOP" describe --always --dirty 2>/dev/null || echo "no git")); $PAIRS pair(s)" \
         "per case, ${SECONDS_PER_CASE} s of motion. Load average before the run: ${LOAD_BEFORE:-?}."
    echo
    echo "| Desktop | Figure | N | reference | reference median | program median | program / reference: median (min–max) |"
    echo "|---|---|--:|---|--:|--:|--:|"
    awk -F, '
        BEGIN {
            split("view_ms updates_per_s updates_min_per_s axis_px_per_s cpu_client cpu_xvfb cpu_wm cpu_comp " \
                  "client_us_per_update xvfb_us_per_update x_kb_per_window client_rss_kb", order, " ")
            label["view_ms"] = "all N viewable after exec, ms"
            label["updates_per_s"] = "on-screen updates/s per window"
            label["updates_min_per_s"] = "on-screen updates/s, slowest window"
            label["axis_px_per_s"] = "speed per axis, px/s"
            label["cpu_client"] = "client CPU s per 10 s"
            label["cpu_xvfb"] = "Xvfb CPU s per 10 s"
            label["cpu_wm"] = "window manager CPU s per 10 s"
            label["cpu_comp"] = "compositor CPU s per 10 s"
            label["client_us_per_update"] = "client CPU µs per on-screen update"
            label["xvfb_us_per_update"] = "Xvfb CPU µs per on-screen update"
            label["x_kb_per_window"] = "Xvfb KB per window"
            label["client_rss_kb"] = "client RSS KB"
            name["floor"] = "floor"; name["bare"] = "bare Qt"
        }
        NR == 1 { next }
        {
            wm = $1; n = $2; pair = $3; client = $4; figure = $5
            if (!((wm, n) in seen)) { seen[wm, n] = 1; cases[++ncases] = wm SUBSEP n }
            if (pair > pairs) pairs = pair
            value[wm, n, figure, client, pair] = $6
            has[wm, n, figure, client] = 1
        }
        function sort(a, k,    i, j, t) {
            for (i = 2; i <= k; i++)
                for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        }
        function median(a, k) {
            sort(a, k)
            return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
        }
        function shown(x) { return x >= 100 ? sprintf("%.0f", x) : sprintf("%.2f", x) }
        # One row: the reference and the program, each alone and as pairs.
        function row(wm, n, figure, ref,    p, k, r, q, refs, progs, ratios, a, b) {
            k = r = q = 0
            for (p = 1; p <= pairs; p++) {
                a = value[wm, n, figure, ref, p]; b = value[wm, n, figure, "program", p]
                if (a != "") refs[++k] = a
                if (b != "") progs[++q] = b
                if (a != "" && b != "" && a > 0) ratios[++r] = b / a
            }
            if (!k || !q) return
            printf "| %s | %s | %d | %s | %s | %s | ", wm, label[figure], n, name[ref], shown(median(refs, k)),
                   shown(median(progs, q))
            if (r) printf "%.2f (%.2f–%.2f) |\n", median(ratios, r), ratios[1], ratios[r]
            else print "– |"
        }
        END {
            for (c = 1; c <= ncases; c++) {
                split(cases[c], key, SUBSEP)
                for (f = 1; f in order; f++) {
                    if (!((key[1], key[2], order[f], "program") in has)) continue
                    row(key[1], key[2], order[f], "floor")
                    if ((key[1], key[2], order[f], "bare") in has) row(key[1], key[2], order[f], "bare")
                }
            }
        }' "$1"
    echo
    cat <<'EOF'
- *floor*: bench/floor/floor.cpp, the program's X requests on plain xcb (same windows, properties, shared
  background pixmap, input shape, one move in flight per window); *bare Qt*: bench/floor/bare_qt.cpp, one Qt window
  that paints an ellipse. Every run has a fresh Xvfb and desktop; the runs of a pair follow each other.
- *viewable*: from the exec until all N windows are viewable (mapped, and their frames too).
- *updates/s*, *speed*: moves of each window's frame seen on the root (ConfigureNotify), as in run.sh.
- *CPU*: user + system time over the seconds of motion, per 10 s. *Xvfb KB per window*: Xvfb RSS after the motion
  minus before the client started, over N. *per on-screen update*: CPU over the moves seen of all windows together
  (a client that gets more moves through also makes the desktop work more).
- The ratio is program / reference per pair: its median, and the smallest and largest of the pairs.
EOF
}
