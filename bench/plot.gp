# Four panels against the window count (log scale), one line per desktop.
# Called as: gnuplot -e "csv='latest.csv'; png='plot.png'; desktops='openbox+picom xfwm4'" plot.gp

set terminal pngcairo size 1400,900 font ",10"
set output png
set datafile separator ","
set datafile columnheaders
set logscale x
set xlabel "windows (N)"
set grid
set key bottom left box opaque
set multiplot layout 2,2 title "Bimzel Simulator benchmark"

# The rows of one desktop: other rows become NaN and are skipped.
of(d, name) = strcol("wm") eq d ? column(name) : NaN

set title "On-screen updates per second, per window"
set yrange [0:110]
plot for [d in desktops] csv using "n":(of(d, "updates_mean")) with linespoints title d." (mean)", \
     for [d in desktops] csv using "n":(of(d, "updates_min")) with points title d." (slowest window)", \
     100 with lines dashtype 2 title "one per 10 ms tick"

set title "On-screen speed, px/s"
set yrange [0:*]
plot for [d in desktops] csv using "n":(of(d, "speed")) with linespoints title d." (diagonal)", \
     for [d in desktops] csv using "n":(of(d, "axis_mean")) with linespoints title d." (per axis)", \
     500 with lines dashtype 2 title "500 per axis", 500 * sqrt(2) with lines dashtype 3 title "707 diagonal"

set logscale y
set yrange [*:*]
set title "Program CPU, s per 10 s"
plot for [d in desktops] csv using "n":(of(d, "cpu_prog")) with linespoints title d

set title "Program CPU per window step, µs"
plot for [d in desktops] csv using "n":(of(d, "us_per_step")) with linespoints title d, \
     15 with lines dashtype 2 title "15 µs"

unset multiplot
