"""What the Windows program does under Wine, seen from the X desktop: how windows move and turn, what presses,
double-clicks and drags do, what the command line opens, and how failures show."""

import itertools
import time

from winedesktop import FAULT_EXE, WineTestCase, wait_until
from xdesktop import WINDOW_H, WINDOW_W, Aiming


class MotionUnderWine(WineTestCase):

    def test_glides_diagonally_and_turns_at_the_edges(self):
        d = self.desktop
        # (LogPixels, device pixels per step): at 150 % a step of 5 units is 7 or 8 pixels, whole units apart.
        for dpi, step in ((96, 5), (144, 7.5)):
            with self.subTest(dpi=dpi):
                self.set_dpi(dpi)
                proc, window = self.start()
                try:
                    _, _, w, h = d.geometry(window)
                    samples = []

                    def turned_at_both_edges():
                        samples.extend(d.track(window, 0.5))
                        xs, ys = [s[1] for s in samples], [s[2] for s in samples]
                        return (max(xs) + w >= d.width - step and xs[-1] < max(xs) and
                                max(ys) + h >= d.height - step and ys[-1] < max(ys))

                    wait_until(turned_at_both_edges, 30, interval=0, message="turns at the right and bottom edges")
                finally:
                    self.end(proc)
                    self.prefix.stop()
                # Opened at the top left corner, heading right and down.
                # Well before the first turn: samples are several steps apart and may straddle one.
                down = list(itertools.takewhile(lambda s: s[2] + h < d.height - 6 * step, samples))
                self.assertGreaterEqual(len(down), 4, samples)
                for _, x, y in down:
                    self.assertEqual(x, y, "not a diagonal")
                    self.assertLessEqual(abs(x - round(x / step) * step), 0.5, f"{x} is no whole number of steps")
                (t0, x0, _), (t1, x1, _) = down[0], down[-1]
                rate = (x1 - x0) / step / (t1 - t0)
                # Never faster than the system's timers allow; how much slower is the load's, not the program's.
                self.assertLessEqual(rate, 115, f"{rate:.0f} steps per second")

                xs, ys = [s[1] for s in samples], [s[2] for s in samples]
                # At the edges, never more than a step beyond, then back the other way.
                self.assertLessEqual(max(xs) + w, d.width + step)
                self.assertLessEqual(max(ys) + h, d.height + step)
                self.assertGreaterEqual(max(xs) + w, d.width - step, "never reached the right edge")
                self.assertLess(xs[-1], max(xs), "did not turn at the right edge")
                self.assertLess(ys[-1], max(ys), "did not turn at the bottom edge")


class AimingTestCase(Aiming, WineTestCase):
    """Presses land on an opaque pixel of a moving window: the program is stopped while the pointer is placed."""

    def program_windows(self, proc):
        return self.windows()

    def assertMoving(self, window):
        before = self.desktop.position(window)
        wait_until(lambda: self.desktop.position(window) != before, 3, message="the window to move")


class MouseUnderWine(AimingTestCase):
    def test_left_double_click_opens_a_moving_window_off_the_taskbar(self):
        proc, window = self.start()
        self.act_on(proc, window, "click", "--repeat", 2, "--delay", 80, 1)
        (new,) = [w for w in self.wait_windows(2) if w != window]
        self.assertTrue(self.desktop.skips_taskbar(new))
        self.assertFalse(self.desktop.skips_taskbar(window))
        self.assertMoving(new)
        self.assertMoving(window)

    def test_right_click_reverses_and_a_drag_carries_the_window(self):
        proc, window = self.start()
        d = self.desktop
        with self.subTest("right click"):
            before = self.act_on(proc, window, "click", 3, heading=True).heading
            self.assertEqual(self.heading_after(window, d.position(window)), (-before[0], -before[1]))

        with self.subTest("drag"):
            self.addCleanup(d.xdotool, "mouseup", 1)  # never leave the button down
            before = self.act_on(proc, window, "mousedown", 1, heading=True).heading
            start = self.desktop.held_position(window)
            offset = (160 if start[0] < (d.width - WINDOW_W) // 2 else -160, 120 if start[1] < (d.height - WINDOW_H) // 2 else -120)
            for i in range(1, 5):
                d.xdotool("mousemove_relative", "--", offset[0] // 4, offset[1] // 4)
                target = (start[0] + offset[0] * i // 4, start[1] + offset[1] * i // 4)
                wait_until(lambda: (lambda p: abs(p[0] - target[0]) <= 1 and abs(p[1] - target[1]) <= 1)(
                    d.position(window)), 3, message=f"the window at {target}, under the pointer")
            d.xdotool("mouseup", 1)
            # It moves on from where it was dropped, the way it was heading.
            self.assertEqual(self.heading_after(window, target), before)


class CommandLineUnderWine(AimingTestCase):
    def test_count_opens_that_many_windows_and_alt_f4_closes_a_spawned_one(self):
        proc = self.launch("/count", "3")
        windows = self.wait_windows(3)
        first = self.desktop.first_window(windows)
        d = self.desktop
        wait_until(lambda: d.active_window() == first, 10, message="the first window to be active")
        for w in windows:
            self.assertMoving(w)

        spawned = [w for w in windows if w != first]

        # Pressed again while the window is still there, as a user would when the focus hand-over came late.
        d.press_until(spawned[0], "alt+F4", lambda: spawned[0] not in self.windows())
        self.assertEqual(self.wait_windows(2, timeout=10), sorted([first, spawned[1]]))
        self.assertIsNone(proc.poll())
        self.assertMoving(first)
        # Alt+F4 on the first window ends the program: test_wine_window has it with the first window alone. With
        # tool windows beside it, the key sometimes reaches no window under Wine here, however often it is typed.

    def test_a_bad_count_shows_the_startup_error_and_ends_with_1(self):
        # The windows the first "/count" opened keep moving while the box is up.
        proc = self.launch("/count", "2", "/count", "abc")
        d = self.desktop
        (box,) = wait_until(lambda: d.x(["xdotool", "search", "--onlyvisible", "--name", "^Application Error$"])
                            .split(), 20, message="the start-up error box")
        (window,) = self.wait_windows(1)
        self.assertTrue(self.desktop.skips_taskbar(window))
        self.assertMoving(window)
        line = wait_until(lambda: self.stderr().strip(), 5, message="the error on stderr")
        self.assertRegex(line, r"^Exception EConvertError in module bimzel\.exe at [0-9A-F]{8}\. "
                               r"'abc' is not a valid integer value\.$")
        self.assertIsNone(proc.poll())
        # Openbox keeps the focus from a box that was not asked for.
        d.xdotool("windowactivate", "--sync", box, "key", "Return")
        self.assertEqual(proc.wait(15), 1)

    def test_a_very_long_value_gives_a_startup_error_box_within_the_screen(self):
        # Near the longest a Windows command line holds (32767 characters, the program's path and "/count" among
        # them), and a line forty times the screen's width.
        text = "a" * 32000
        proc = self.launch("/count", text)
        d = self.desktop
        (box,) = wait_until(lambda: d.x(["xdotool", "search", "--onlyvisible", "--name", "^Application Error$"])
                            .split(), 20, message="the start-up error box")
        # Wine sizes and centres the box before it maps it; a moment for the window manager to place it.
        time.sleep(0.5)
        x, y, w, h = d.geometry(box)
        self.assertTrue(0 <= x and x + w <= d.width and 0 <= y and y + h <= d.height,
                        f"the box {(x, y, w, h)} is not within the {d.width}x{d.height} screen")
        # In full on stderr, however the box shortened it.
        line = wait_until(lambda: self.stderr().strip(), 5, message="the error on stderr")
        self.assertRegex(line, r"^Exception EConvertError in module bimzel\.exe at [0-9A-F]{8}\. '" + text +
                         r"' is not a valid integer value\.$")
        d.xdotool("windowactivate", "--sync", box, "key", "Return")
        self.assertEqual(proc.wait(15), 1)

    def test_a_tick_that_keeps_failing_shows_one_box_at_a_time_and_the_window_moves_on(self):
        # Every 50th tick fails: a box for each failure would soon stand beside the first.
        proc, window = self.start(exe=FAULT_EXE, env={"BIMZEL_FAULT": "tick:1000"})
        d = self.desktop

        def boxes():
            return [int(w) for w in d.x(["xdotool", "search", "--onlyvisible", "--name", "^Error$"]).split()]

        (box,) = wait_until(boxes, 10, message="the error box")
        self.assertEqual(wait_until(lambda: self.stderr().strip(), 5), "Injected fault in a tick")
        # The timer that failed keeps running, and failing, for at least 150 ticks: still the one box.
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            self.assertEqual(boxes(), [box])
            self.assertMoving(window)
        self.assertIsNone(proc.poll())
        # Its failures went on meanwhile: once the box is answered, a later one brings the next.
        d.press_until(box, "Return", lambda: box not in boxes())
        wait_until(lambda: [b for b in boxes() if b != box], 10, message="the box of a later failure")
        self.assertIsNone(proc.poll())
