#!/usr/bin/env python3
"""Soak: a hundred windows with churn for a long time, printing the program's memory as it goes.

    bench/soak.py [--minutes 30] [--program build/bimzel]

Starts its own Xvfb, openbox and picom. Every half second it opens a window by double-click, closes one, drags
one or right-clicks one; every 30 s it prints the window count, RSS and Pss. At the end it says whether RSS stayed
flat within 2 MB after the first two minutes.
"""

import argparse
import os
import random
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
import xdesktop  # noqa: E402
from test_churn import act  # noqa: E402


def memory_kb(pid):
    with open(f"/proc/{pid}/smaps_rollup") as f:
        values = dict(line.split(":", 1) for line in f if ":" in line)
    return int(values["Rss"].split()[0]), int(values["Pss"].split()[0])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--program", default=os.path.join(here, "..", "build", "bimzel"))
    parser.add_argument("--picture", default=os.path.join(here, "..", "assets", "bimzel.png"))
    args = parser.parse_args()
    xdesktop.PROGRAM = os.path.abspath(args.program)
    xdesktop.XPROBE = os.path.join(os.path.dirname(xdesktop.PROGRAM), "tests", "xprobe")
    solid = xdesktop.PictureAlpha(args.picture).find(lambda a: a == 255, margin=3)
    rng = random.Random(3)

    d = xdesktop.XDesktop(1920, 1080).start()
    try:
        proc = d.run_program("/count", "100")
        windows = d.wait_windows(proc, 100, timeout=60)
        first = d.first_window(windows)
        start = time.monotonic()
        end = start + args.minutes * 60
        next_report = start
        samples = []
        print("minutes  windows  rss_kb  pss_kb", flush=True)
        while time.monotonic() < end:
            if proc.poll() is not None:
                raise SystemExit(f"the program ended with {proc.returncode}")
            windows = d.client_list()
            window = rng.choice(windows)
            action = rng.choice(["double", "close", "drag", "right"]) if len(windows) < 110 else "close"
            # The first window carries the taskbar entry; closing it would end the run.
            if not (action == "close" and window == first):
                act(d, proc, window, action, solid, rng)
            time.sleep(0.5)
            now = time.monotonic()
            if now >= next_report:
                rss, pss = memory_kb(proc.pid)
                minutes = (now - start) / 60
                samples.append((minutes, rss))
                print(f"{minutes:7.1f}  {len(d.client_list()):7d}  {rss:6d}  {pss:6d}", flush=True)
                next_report += 30
        settled = [rss for minutes, rss in samples if minutes >= 2] or [rss for _, rss in samples]
        spread = max(settled) - min(settled)
        print(f"RSS after the first two minutes: {min(settled)} to {max(settled)} kB, spread {spread} kB: "
              f"{'flat' if spread <= 2048 else 'NOT flat'} within 2 MB")
        return 0 if spread <= 2048 else 1
    finally:
        d.close()


if __name__ == "__main__":
    sys.exit(main())
