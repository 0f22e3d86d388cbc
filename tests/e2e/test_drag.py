"""Pressing, dragging and reversing a window with the mouse."""

import os
import signal
import time
import unittest

from test_spawn import AimingTestCase, picture_points
from xdesktop import WINDOW_W, wait_until


class Drag(AimingTestCase):
    def drag(self, window, start, offset, steps=4, button=None, slack=5):
        """Moves the pointer by `offset` in `steps` steps and checks after each that the window, which stood at
        `start` when pressed, keeps its place under the pointer within `slack`; releases `button` at the end.
        Returns where the window was let go. The slack of a step is for the aiming freeze, which on a busy machine
        can look to the program like a stalled desktop (test_drag_right_after_a_stall has that on purpose)."""
        d = self.desktop
        moved = (0, 0)
        for i in range(1, steps + 1):
            step = (offset[0] * i // steps - moved[0], offset[1] * i // steps - moved[1])
            moved = (moved[0] + step[0], moved[1] + step[1])
            d.xdotool("mousemove_relative", "--", *step)
            target = (start[0] + moved[0], start[1] + moved[1])

            seen = []

            def under_pointer():
                seen.append(d.position(window))
                p = seen[-1]
                return p if abs(p[0] - target[0]) <= slack and abs(p[1] - target[1]) <= slack else None

            try:
                p = wait_until(under_pointer, 3)
            except AssertionError:
                self.fail(f"pressed at {start} and moved by {moved}, the window is at {seen[-1]}, not {target}")
        if button:
            d.xdotool("mouseup", button)
        return p

    def test_pressed_window_stands_still_while_the_others_move(self):
        # The held second press of a double-click holds the window just the same, and its new window opens only
        # once that press is released.
        proc, windows = self.start("/count", "2", windows=2)
        held, other = windows
        cases = (("left double-click held", ("click", 1, "sleep", 0.06, "mousedown", 1), 1),
                 ("left press held", ("mousedown", 1), 0))
        for name, action, opened in cases:
            with self.subTest(name):
                known = self.desktop.windows(proc)
                # A failed case must not leave the button down for the next one.
                self.addCleanup(self.desktop.xdotool, "mouseup", 1)
                self.act_on(proc, held, *action)
                self.desktop.held_position(held)
                self.moves_of(other, 20, watched=[held])
                self.assertEqual(self.desktop.windows(proc), known, "a window opened before the release")
                self.desktop.xdotool("mouseup", 1)
                self.new_windows(proc, known, other, opened)
                self.assertMoving(held)

    def test_dragged_window_follows_the_pointer_and_moves_on_from_the_drop(self):
        proc, (window,) = self.start()
        d = self.desktop
        # (button, heading after the drop relative to before the press): the right button also reverses.
        for name, button, turn in (("left", 1, 1), ("middle", 2, 1), ("right", 3, -1)):
            with self.subTest(name):
                spot = self.act_on(proc, window, "mousedown", button, heading=True)
                start = self.desktop.held_position(window)
                # (200, 150) towards the middle of the screen, so that the window lands well clear of the edges.
                offset = (200 if start[0] < (d.width - WINDOW_W) // 2 else -200,
                          150 if start[1] < d.height // 2 - 70 else -150)
                drop = self.drag(window, start, offset, button=button)
                expected = (turn * spot.heading[0], turn * spot.heading[1])
                self.assertEqual(self.heading_after(window, drop), expected)

    def test_right_click_reverses_the_window(self):
        proc, (window,) = self.start()
        # Each reverses both axes, and the window moves on at once.
        for name, clicks in (("click", 1), ("double-click", 2)):
            with self.subTest(name):
                spot = self.act_on(proc, window, "click", "--repeat", clicks, "--delay", 60, 3, heading=True)
                self.assertEqual(self.heading_after(window, spot.window_at, timeout=2),
                                 (-spot.heading[0], -spot.heading[1]))

    def test_window_dropped_past_the_right_edge_walks_back(self):
        proc, (window,) = self.start()
        d = self.desktop
        # Heading right, grabbed at its leftmost opaque pixels and dropped with only 40 units left on the screen.
        # Further out is not to be had: the X server keeps the pointer on the screen and the window manager keeps
        # a tenth of the window there.
        leftmost = min(p[0] for p in picture_points(True))
        self.act_on(proc, window, "mousedown", 1, points=[p for p in picture_points(True) if p[0] <= leftmost + 2],
                    heading=True, wanted=lambda h: h[0] > 0)
        start = self.desktop.held_position(window)
        drop = self.drag(window, start, (d.width - 40 - start[0], 0), button=1)

        samples = []

        def back_in():
            samples.append(d.position(window)[0])
            return samples[-1] + WINDOW_W <= d.width

        wait_until(back_in, 5, interval=0.01, message="the window to walk back onto the screen")
        # At most one more step outwards, then steadily back in.
        self.assertLessEqual(max(samples), drop[0] + 5)
        turned = samples[samples.index(max(samples)):]
        self.assertEqual(turned, sorted(turned, reverse=True), "the window did not keep walking in")
        self.assertTrue(all((drop[0] - x) % 5 == 0 for x in samples), samples)

    def test_closing_a_window_during_a_drag(self):
        proc, windows = self.start("/count", "3", windows=3)
        d = self.desktop
        first = self.desktop.first_window(windows)
        dragged, closed = [w for w in windows if w != first]
        spot = self.act_on(proc, dragged, "mousedown", 1, heading=True)
        start = self.desktop.held_position(dragged)
        offset = (120 if start[0] < (d.width - WINDOW_W) // 2 else -120,
                  90 if start[1] < d.height // 2 - 70 else -90)
        half = (offset[0] // 2, offset[1] // 2)
        self.drag(dragged, start, half)

        d.xdotool("windowactivate", "--sync", closed, "key", "alt+F4")
        self.assertEqual(d.wait_windows(proc, 2), sorted([first, dragged]))
        self.assertIsNone(proc.poll())

        drop = self.drag(dragged, (start[0] + half[0], start[1] + half[1]), (offset[0] - half[0], offset[1] - half[1]),
                         button=1)
        self.assertEqual(self.heading_after(dragged, drop), spot.heading)
        self.assertMoving(first)
        self.assertIsNone(proc.poll())

    def test_drag_right_after_a_stall(self):
        # A busy machine: the window manager answers no moves for a while, so the program sends its position again;
        # then the program itself is held up while the late answers and a press arrive. The window must stay put
        # under the pointer when the drag starts, late answers or not.
        proc, (window,) = self.start()
        d = self.desktop
        wm = d.wm_proc.pid
        # How the late answers and the program's ticks interleave is up to timing: a few rounds, each starting
        # well clear of the edges.
        for _ in range(5):
            wait_until(lambda: (lambda x, y: 100 <= x <= 500 and 100 <= y <= 350)(*d.position(window)), 20,
                       message="the window in the middle of the screen")
            os.kill(wm, signal.SIGSTOP)
            try:
                time.sleep(0.3)  # longer than the program waits for an answer before sending again
                self.act_on(proc, window, "mousedown", 1, "sleep", 0.3, on_freeze=lambda: os.kill(wm, signal.SIGCONT))
            finally:
                os.kill(wm, signal.SIGCONT)
            start = self.desktop.held_position(window)
            offset = (40 if start[0] < (d.width - WINDOW_W) // 2 else -40, 30 if start[1] < d.height // 2 - 70 else -30)
            self.drag(window, start, offset, steps=2, button=1)

    def test_drag_cut_short_by_a_desktop_switch(self):
        # The window goes away with another desktop while pressed, so the release never reaches it: the drag must
        # end all the same, and the next press must not reuse the old grab.
        proc, (window,) = self.start()
        d = self.desktop
        self.addCleanup(d.xdotool, "mouseup", 1)
        self.act_on(proc, window, "mousedown", 1)
        start = self.desktop.held_position(window)
        self.drag(window, start, (30 if start[0] < (d.width - WINDOW_W) // 2 else -30, 0), steps=2)
        d.xdotool("set_desktop", 1)
        wait_until(lambda: window not in d.windows(proc), 5, message="the window hidden with its desktop")
        d.xdotool("mouseup", 1)
        d.xdotool("set_desktop", 0)
        d.wait_windows(proc, 1)
        self.assertMoving(window)

        self.act_on(proc, window, "mousedown", 1)
        pressed = self.desktop.held_position(window)
        self.drag(window, pressed, (1, 1), steps=1, slack=0, button=1)

if __name__ == "__main__":
    unittest.main()
