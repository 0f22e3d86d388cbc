#!/usr/bin/python3
"""The program's speed beside a plain mover's, at the same moment, on a desktop of the desktops suite.

    bench/desktops.py [--desktop GnomeWayland] [--counts 1,20] [--seconds 5] [--runs 3] [--program build/bimzel]

Starts the desktop once (GNOME on Wayland by default: mutter headless with Xwayland, 800x600) and, for each count N,
runs `bimzel /count N` beside `xprobe mover` (one plain window asking to move 5 pixels per axis every 10 ms and
never waiting for an answer) and measures both over the same seconds. Prints per run the program's speed per axis
(mean and slowest window), the mover's, and their ratio, then the median ratio per N. The distribution's Python
runs it, for its D-Bus bindings (tools/deps.sh test installs them).
"""

import argparse
import os
import statistics
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "desktops"))
import desktops  # noqa: E402
import xdesktop  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--desktop", default="GnomeWayland", choices=sorted(desktops.DESKTOPS))
    parser.add_argument("--counts", default="1,20")
    parser.add_argument("--seconds", type=float, default=5)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--program", default=os.path.join(here, "..", "build", "bimzel"))
    args = parser.parse_args()
    xdesktop.PROGRAM = os.path.abspath(args.program)
    desktops.XPROBE = xdesktop.XPROBE = os.path.join(os.path.dirname(xdesktop.PROGRAM), "tests", "xprobe")

    d = desktops.DESKTOPS[args.desktop]()
    try:
        d.start()
        print(f"{d.NAME}, {d.width}x{d.height}, {args.seconds:g} s per run; load average "
              f"{os.getloadavg()[0]:.2f}", flush=True)
        print("windows  run  program units/s (mean, slowest)  mover units/s  program / mover", flush=True)
        ratios = {}
        for count in (int(c) for c in args.counts.split(",")):
            for run in range(1, args.runs + 1):
                proc = d.run_program("/count", str(count))
                try:
                    d.wait_windows(proc, count, timeout=60)
                    program, mover = desktops.speeds(d, proc, args.seconds)
                finally:
                    proc.kill()
                    proc.communicate()
                mean = sum(row[0] for row in program.values()) / len(program)
                slowest = min(row[0] for row in program.values())
                ratios.setdefault(count, []).append(mean / mover)
                print(f"{count:7d}  {run:3d}  {mean:8.0f} {slowest:8.0f}{'':17s}{mover:8.0f}  {mean / mover:15.2f}",
                      flush=True)
        for count, values in ratios.items():
            print(f"{count} windows: program / mover median {statistics.median(values):.2f} "
                  f"(min {min(values):.2f}, max {max(values):.2f})")
    finally:
        d.close()


if __name__ == "__main__":
    main()
