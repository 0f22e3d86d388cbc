"""Scaled displays and screens that change under a running program."""

import math
import subprocess
import unittest

from xdesktop import DesktopTestCase, PictureAlpha, wait_until


class ScaledDisplay(DesktopTestCase):
    SCREEN = (640, 480)

    def test_sizes_and_edges_in_logical_units(self):
        # (scale, window pixels): 150 by 137 units; 137 * 1.5 = 205.5 and 137 * 1.75 = 239.75 end up whole.
        for scale, size in ((1.5, (225, 206)), (1.75, (263, 240))):
            with self.subTest(scale=scale):
                proc, (window,) = self.start(env={"QT_SCALE_FACTOR": str(scale)})
                self.assertEqual(self.desktop.geometry(window)[2:], size)
                samples = self.desktop.track(window, 3.0)
                rights = [x + size[0] for _, x, _ in samples]
                bottoms = [y + size[1] for _, _, y in samples]
                step = 5 * scale
                # The screen is the desktop's edge in pixels whatever the scale: the window turns within a step of
                # it, and never at some whole-unit edge short of it.
                for name, edges, limit in (("right", rights, 640), ("bottom", bottoms, 480)):
                    self.assertLessEqual(max(edges), limit + step + 1, name)
                    self.assertGreater(max(edges), limit - 4 * step, name)
                self.assertGreaterEqual(min(x for _, x, _ in samples), -math.ceil(step) - 1)
                self.end(proc)

    def test_click_through_follows_the_picture_in_device_pixels(self):
        scale = 1.5
        alpha = PictureAlpha(scale=scale)
        clear = alpha.find(lambda a: a == 0, margin=3)
        solid = alpha.find(lambda a: a == 255, margin=3)
        d = self.desktop
        proc, (window,) = self.start(env={"QT_SCALE_FACTOR": str(scale)})
        self.drawn_shot(proc, window, solid, scale=scale)
        with d.frozen(proc):
            x, y, _, _ = d.geometry(window)
            on_screen = [p for p in clear if 0 <= x + p[0] < d.width and 0 <= y + p[1] < d.height]
            # A clear pixel in the lower right quarter: a unit-sized shape would cover only the upper left one.
            px, py = max(on_screen, key=lambda p: p[0] + p[1])
            d.xdotool("mousemove", x + px, y + py, "click", "--repeat", 2, "--delay", 60, 1)
            sx, sy = solid[len(solid) // 2]
        self.assertEqual(len(d.windows(proc)), 1, "a double-click on a clear pixel reached the window")
        with d.frozen(proc):
            x, y, _, _ = d.geometry(window)
            d.xdotool("mousemove", x + sx, y + sy, "click", "--repeat", 2, "--delay", 60, 1)
        d.wait_windows(proc, 2)


class ChangingScreen(DesktopTestCase):
    SCREEN = (1920, 1080)

    def xrandr(self, *args):
        return subprocess.run(["xrandr", *args], env=self.desktop.env(), capture_output=True, text=True)

    def test_window_left_outside_walks_back_in(self):
        self.xrandr("--newmode", "1280x720", "74.50", "1280", "1344", "1472", "1664", "720", "723", "728", "748")
        self.xrandr("--addmode", "screen", "1280x720")
        proc, (window,) = self.start()
        d = self.desktop
        wait_until(lambda: d.position(window)[0] > 1300, 10, message="the window in the right third")
        self.assertEqual(self.xrandr("--output", "screen", "--mode", "1280x720").returncode, 0)
        wait_until(lambda: d.position(window)[0] + 150 <= 1280, 5, message="the window back on the smaller screen")
        samples = d.track(window, 3.0)
        self.assertLessEqual(max(x for _, x, _ in samples) + 150, 1280 + 5)
        self.assertLessEqual(max(y for _, _, y in samples) + 137, 720 + 5)
        self.assertGreater(len({(x, y) for _, x, y in samples}), 10, "the window stopped moving")


if __name__ == "__main__":
    unittest.main()
