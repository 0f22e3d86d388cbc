#!/usr/bin/env python3
"""The window limit on a real desktop: opens 10000 windows with /count, then double-clicks one more.

    bench/limit.py [--program build/bimzel] [--count 10000]

Starts its own Xvfb (1920x1080), openbox and picom. Prints how long the windows took to appear, what the window
manager and the X server did meanwhile (CPU, memory), and whether one more double-click brings up the "Error" box
while the program carries on.
"""

import argparse
import os
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
import xdesktop  # noqa: E402


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def client_count(d):
    return len(d.client_list())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default=os.path.join(here, "..", "build", "bimzel"))
    parser.add_argument("--picture", default=os.path.join(here, "..", "assets", "bimzel.png"))
    parser.add_argument("--count", type=int, default=10000)
    args = parser.parse_args()
    xdesktop.PROGRAM = os.path.abspath(args.program)
    # The probe of this tree's build: the program measured may be another build's.
    xdesktop.XPROBE = os.path.join(here, "..", "build", "tests", "xprobe")
    solid = xdesktop.PictureAlpha(args.picture).find(lambda a: a == 255, margin=3)

    d = xdesktop.XDesktop(1920, 1080).start()
    try:
        wm, xserver = d.wm_proc.pid, d.xvfb.pid
        before = {p: (cpu_seconds(p), rss_mb(p)) for p in (wm, xserver)}
        started = time.monotonic()
        # Its error lines go to a file: a pipe nobody reads would stop the program once full.
        errors = open(os.path.join(d.tmp, "stderr.txt"), "w+")
        proc = subprocess.Popen([xdesktop.PROGRAM, "/count", str(args.count)], env=d.env(),
                                stdout=subprocess.DEVNULL, stderr=errors)
        d.procs.append(proc)
        last, count = -1, 0
        while count < args.count:
            if proc.poll() is not None:
                raise SystemExit(f"the program ended with {proc.returncode}")
            count = client_count(d)
            if count // 1000 != last // 1000:
                elapsed = time.monotonic() - started
                print(f"{elapsed:7.1f} s  {count:6d} windows managed  program {rss_mb(proc.pid):7.1f} MB  "
                      f"window manager {rss_mb(wm):6.1f} MB  X server {rss_mb(xserver):7.1f} MB", flush=True)
                last = count
            time.sleep(1)
        took = time.monotonic() - started
        print(f"all {args.count} windows managed after {took:.1f} s")
        for name, pid in (("window manager", wm), ("X server", xserver)):
            cpu0, rss0 = before[pid]
            print(f"{name}: {cpu_seconds(pid) - cpu0:.1f} s CPU, memory {rss0:.1f} -> {rss_mb(pid):.1f} MB")
        print(f"program: {cpu_seconds(proc.pid):.1f} s CPU, {rss_mb(proc.pid):.1f} MB")

        # One more: a double-click on the topmost window, held still (the program stopped) until the window
        # manager has carried out the moves it still had queued, so that both clicks land on it.
        known = set(d.client_list())
        with d.frozen(proc):
            window = d.client_list(stacking=True)[-1]
            place = d.at_rest([window], still=2, timeout=300, interval=0.5)[window]
            px, py = solid[len(solid) // 2]
            d.xdotool("mousemove", place[0] + px, place[1] + py, "click", "--repeat", 2, "--delay", 40, 1)

        clicked = time.monotonic()

        # The window manager, with a move of every window queued, passes the clicks on and takes the box on only
        # once it has worked through them: that may take minutes. The program's error line comes first.
        def said():
            errors.seek(0)
            return errors.read().strip()

        # Who works while the click waits tells whose queue it waits in.
        busy = {"window manager": wm, "X server": xserver, "compositor": d.compositor_proc.pid, "program": proc.pid}
        mark, marked = {name: cpu_seconds(pid) for name, pid in busy.items()}, clicked

        def fresh():
            # Searching ten thousand windows by name is slow; what the click brought is the one new client.
            return [w for w in d.client_list() if w not in known]

        def report():
            nonlocal mark, marked
            if time.monotonic() - marked >= 60:
                now = {name: cpu_seconds(pid) for name, pid in busy.items()}
                print(f"{time.monotonic() - clicked:7.1f} s after the double-click, CPU in the last minute: " +
                      ", ".join(f"{name} {now[name] - mark[name]:.1f} s" for name in busy), flush=True)
                mark, marked = now, time.monotonic()

        # Below the limit (a shorter run) the click opens a window and the program says nothing.
        xdesktop.wait_until(lambda: report() or said() or fresh(), 900, interval=0.5, message="the click's answer")
        if said():
            print(f"{time.monotonic() - clicked:.1f} s after the double-click the program said: {said()}")
        new = xdesktop.wait_until(lambda: report() or fresh(), 900, interval=0.5, message="a new window")
        title = d.prop(new[0], "WM_NAME").split("=", 1)[-1].strip()
        print(f"{time.monotonic() - clicked:.1f} s after the double-click the window manager showed {title}; "
              f"{len(d.client_list())} managed windows")
        if '"Error"' not in title:
            return 1
        d.xdotool("windowactivate", new[0])
        time.sleep(5)
        d.xdotool("key", "Return")
        time.sleep(5)
        alive = proc.poll() is None
        print(f"after the box: program {'carries on' if alive else 'ended'}, {client_count(d)} windows")
        return 0 if alive else 1
    finally:
        d.close()


if __name__ == "__main__":
    sys.exit(main())
