"""New windows from a double-click: where they appear, how they start, which clicks open none, how they close.

The helpers here (an X event log, new windows counted against a moving one) serve test_drag too.
"""

import os
import re
import subprocess
import time
import unittest

from xdesktop import WINDOW_H, WINDOW_W, Aiming, DesktopTestCase, picture_points, sign, wait_until


class AimingTestCase(Aiming, DesktopTestCase):
    SCREEN = (800, 600)

    def new_windows(self, proc, known, clock, count=1, timeout=10):
        """The windows beyond `known` once `count` have appeared and no more have followed while the moving window
        `clock` made 20 steps."""
        d = self.desktop
        wait_until(lambda: len(d.windows(proc)) >= len(known) + count, timeout,
                   message=f"{count} new windows")
        self.moves_of(clock, 20)
        ws = d.windows(proc)
        self.assertEqual(len(ws), len(known) + count, "windows opened")
        return [w for w in ws if w not in known]

    def moves_of(self, window, steps, watched=(), timeout=5):
        """Waits until `window` has moved `steps` steps away from where it is; fails if any `watched` window moves
        meanwhile. The moving window serves as a clock for 'nothing happens'."""
        d = self.desktop
        start = d.position(window)
        still = {w: d.position(w) for w in watched}

        def clock():
            for w, p in still.items():
                self.assertEqual(d.position(w), p, f"window {w:#x} moved")
            p = d.position(window)
            return max(abs(p[0] - start[0]), abs(p[1] - start[1])) >= 5 * steps

        wait_until(clock, timeout, interval=0.01, message=f"{steps} steps of window {window:#x}")


class EventLog:
    """Every placement and move of the top-level windows as the X server reports them (xev on the root window),
    so that a window's very first position and first step are seen however briefly they last."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.path = os.path.join(desktop.tmp, f"root-{time.monotonic_ns()}.log")
        with open(self.path, "w") as log:
            self.proc = subprocess.Popen(["xev", "-root", "-event", "substructure"], env=desktop.env(), stdout=log)
        desktop.procs.append(self.proc)
        def listening():
            # A message to the root window with the substructure mask reaches xev once it listens.
            desktop.xdotool("set_desktop", 0)
            return "ClientMessage" in self.text()

        wait_until(listening, 5, interval=0.05, message="the event log")

    def text(self):
        with open(self.path) as log:
            return log.read()

    def trajectories(self):
        """{client window: [(x, y), ...]} from the moment its frame is mapped, one entry per new position."""
        frame_of, position, mapped, paths = {}, {}, set(), {}
        for block in self.text().split("\n\n"):
            if block.startswith("ReparentNotify"):
                m = re.search(r"window (0x[0-9a-f]+), parent (0x[0-9a-f]+)", block)
                frame_of[int(m.group(2), 16)] = int(m.group(1), 16)
            elif block.startswith("ConfigureNotify"):
                m = re.search(r"event 0x[0-9a-f]+, window (0x[0-9a-f]+), \((-?\d+),(-?\d+)\)", block)
                frame, p = int(m.group(1), 16), (int(m.group(2)), int(m.group(3)))
                position[frame] = p
                if frame in mapped and frame in frame_of and paths[frame_of[frame]][-1] != p:
                    paths[frame_of[frame]].append(p)
            elif block.startswith("MapNotify"):
                frame = int(re.search(r"event 0x[0-9a-f]+, window (0x[0-9a-f]+)", block).group(1), 16)
                if frame in frame_of and frame in position and frame not in mapped:
                    mapped.add(frame)
                    paths[frame_of[frame]] = [position[frame]]
        return paths

    def wait_steps(self, windows, steps=1, timeout=10):
        """The trajectories once each of `windows` has made `steps` moves."""
        def enough():
            paths = self.trajectories()
            return paths if all(len(paths.get(w, ())) > steps for w in windows) else None

        return wait_until(enough, timeout, interval=0.05, message=f"{steps} moves of each window in the log")

    def close(self):
        self.desktop.stop(self.proc)


class DoubleClickSpawn(AimingTestCase):
    def assertWhollyInside(self, position, slack=5):
        x, y = position
        d = self.desktop
        # One step of motion may already be in it.
        self.assertTrue(-slack <= x and x + WINDOW_W <= d.width + slack and -slack <= y
                        and y + WINDOW_H <= d.height + slack, f"a new window first appeared at {position}")

    def test_left_double_click_opens_a_moving_active_window_off_the_taskbar(self):
        d = self.desktop
        log = EventLog(d)
        self.addCleanup(log.close)
        proc, (first,) = self.start()
        self.assertMoving(first)

        self.act_on(proc, first, "click", "--repeat", 2, "--delay", 60, 1)
        (second,) = self.new_windows(proc, [first], first)
        self.assertWhollyInside(log.wait_steps([second])[second][0])
        self.assertMoving(second)
        wait_until(lambda: d.active_window() == second, 5, message="the new window to be active")
        self.assertTrue(self.desktop.skips_taskbar(second), "the new window has a taskbar entry")
        self.assertFalse(self.desktop.skips_taskbar(first), "the first window lost its taskbar entry")

        # The new window opens more in turn.
        self.act_on(proc, second, "click", "--repeat", 2, "--delay", 60, 1)
        (third,) = self.new_windows(proc, [first, second], first)
        self.assertWhollyInside(log.wait_steps([third])[third][0])
        self.assertTrue(self.desktop.skips_taskbar(third))
        self.assertMoving(third)

    def test_other_double_clicks_open_nothing(self):
        proc, (first,) = self.start()
        self.assertMoving(first)
        # Two left clicks further apart than a double-click (400 ms unless the desktop says otherwise) are two presses.
        cases = (("right button", 3, True, 60), ("middle button", 2, True, 60), ("left on a clear pixel", 1, False, 60),
                 ("left, slower than a double-click", 1, True, 700))
        for name, button, opaque, delay in cases:
            with self.subTest(name):
                known = self.desktop.windows(proc)
                self.act_on(proc, first, "click", "--repeat", 2, "--delay", delay, button,
                            points=picture_points(opaque))
                # A left double-click afterwards opens exactly one: input is handled in order, so a window from
                # the first double-click would have appeared by the time the one from the second has.
                self.act_on(proc, first, "click", "--repeat", 2, "--delay", 60, 1)
                self.new_windows(proc, known, first)

    def test_alt_f4_closes_a_spawned_window_and_closing_the_first_ends_the_program(self):
        d = self.desktop
        proc, windows = self.start("/count", "2", windows=2)
        first = self.desktop.first_window(windows)
        self.act_on(proc, first, "click", "--repeat", 2, "--delay", 60, 1)
        (spawned,) = self.new_windows(proc, windows, first)
        wait_until(lambda: d.active_window() == spawned, 5, message="the new window to be active")

        d.xdotool("key", "alt+F4")
        self.assertEqual(d.wait_windows(proc, 2), sorted(windows))
        for w in windows:
            self.assertMoving(w)
        self.assertIsNone(proc.poll(), "the program ended with a spawned window")

        # The spawned window from the start is still open: the first one's close ends the program all the same.
        d.xdotool("windowactivate", "--sync", first, "key", "alt+F4")
        self.assertEqual(proc.wait(10), 0)

    def test_spawned_windows_start_inside_the_desktop_heading_every_way(self):
        log = EventLog(self.desktop)
        self.addCleanup(log.close)
        # 19 windows through the spawning code: all heading one way on an axis has a chance of 2 in 2^19.
        proc, windows = self.start("/count", "20", windows=20)
        first = self.desktop.first_window(windows)
        spawned = [w for w in windows if w != first]
        paths = log.wait_steps(spawned)
        log.close()
        for w in spawned:
            self.assertWhollyInside(paths[w][0])
        # The first step from the spot where a window appears is its own heading: a turn comes after a step.
        headings = [(sign(paths[w][1][0] - paths[w][0][0]), sign(paths[w][1][1] - paths[w][0][1])) for w in spawned]
        self.assertNotIn(0, [h for pair in headings for h in pair], headings)
        self.assertEqual({h[0] for h in headings}, {-1, 1}, "horizontal headings")
        self.assertEqual({h[1] for h in headings}, {-1, 1}, "vertical headings")


if __name__ == "__main__":
    unittest.main()
