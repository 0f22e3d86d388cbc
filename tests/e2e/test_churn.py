"""Many windows opened, closed, pressed and dragged in quick succession: the program neither breaks nor loses
count."""

import random
import time
import unittest

from xdesktop import DesktopTestCase, PictureAlpha, wait_until


def aim(desktop, window, solid, rng):
    """Puts the pointer on an opaque pixel of the window, the program held still by the caller; returns False when
    that pixel is off the screen."""
    d = desktop
    geometry = d.geometry(window)
    if not geometry:
        return False
    x, y, _, _ = geometry
    px, py = rng.choice(solid)
    if not (0 <= x + px < d.width and 0 <= y + py < d.height):
        return False
    d.xdotool("mousemove", x + px, y + py)
    return True


def act(desktop, proc, window, action, solid, rng):
    """One of a user's actions on a window: "click", "right", "middle", "double", "right-double", "drag" or "close".
    Returns how many windows it opens (-1 for a close), or None when it could not be done."""
    d = desktop
    if action == "close":
        # Typed again while the window is still there, and only while it is the active one: a busy window manager
        # may hand the focus over late, or lose a key typed through XTEST.
        d.press_until(window, "alt+F4", lambda: window not in d.client_list())
        return -1
    with d.frozen(proc):
        if not aim(d, window, solid, rng):
            return None
        if action == "click":
            d.xdotool("click", 1)
        elif action == "right":
            d.xdotool("click", 3)
        elif action == "middle":
            d.xdotool("click", 2)
        elif action == "double":
            d.xdotool("click", "--repeat", 2, "--delay", 40, 1)
        elif action == "right-double":
            d.xdotool("click", "--repeat", 2, "--delay", 40, 3)
        else:
            d.xdotool("mousedown", rng.choice([1, 2, 3]))
    if action == "drag":
        for _ in range(3):
            d.xdotool("mousemove_relative", "--", rng.randint(-60, 60), rng.randint(-60, 60))
        d.xdotool("mouseup", 1, "mouseup", 2, "mouseup", 3)
    return 1 if action == "double" else 0


class Churn(DesktopTestCase):
    SCREEN = (1024, 768)

    def setUp(self):
        super().setUp()
        alpha = PictureAlpha()
        self.solid = alpha.find(lambda a: a == 255, margin=3)

    def managed(self):
        """The window manager's client list: on this desktop every client is one of the program's windows, and one
        property read is far cheaper than searching fifty windows."""
        return sorted(self.desktop.client_list())

    def expect_count(self, proc, count, after="start-up"):
        self.assertIsNone(proc.poll(), "the program ended")
        seen = []

        def counted():
            seen[:] = self.managed()
            return seen[:] if len(seen) == count else None

        try:
            return wait_until(counted, 10, message=f"{count} windows")
        except AssertionError:
            self.fail(f"{len(seen)} windows instead of {count} after {after}")

    def test_spawn_and_close_two_hundred_times(self):
        d = self.desktop
        rng = random.Random(7)
        proc, (first,) = self.start()
        for _ in range(200):
            with d.frozen(proc):
                wait_until(lambda: aim(d, first, self.solid, rng), 5, interval=0,
                           message="an opaque pixel of the window on the screen")
                d.xdotool("click", "--repeat", 2, "--delay", 40, 1)
            windows = self.expect_count(proc, 2)
            spawned = next(w for w in windows if w != first)
            wait_until(lambda: d.active_window() == spawned, 5, message="the new window to be active")
            d.xdotool("key", "alt+F4")
            self.expect_count(proc, 1)
        self.assertIsNone(proc.poll())

    def test_a_minute_of_random_input_on_fifty_windows(self):
        d = self.desktop
        rng = random.Random(11)
        proc, windows = self.start("/count", "50", windows=50)
        first = d.first_window(windows)
        expected = 50
        end = time.monotonic() + 60
        actions = 0
        windows = self.managed()
        while time.monotonic() < end:
            window = rng.choice(windows)
            action = rng.choice(["click", "right", "middle", "drag", "double", "right-double", "close"])
            if action == "close" and window == first:
                continue
            opened = act(d, proc, window, action, self.solid, rng)
            if opened is None:
                continue
            expected += opened
            windows = self.expect_count(proc, expected, after=f"a {action} on window {window:#x}")
            actions += 1
        self.assertGreater(actions, 30)
        self.assertEqual(len(d.windows(proc)), expected)
        d.xdotool("windowactivate", "--sync", first, "key", "alt+F4")
        self.assertEqual(proc.wait(10), 0)


if __name__ == "__main__":
    unittest.main()
