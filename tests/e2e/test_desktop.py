"""Scaled displays and screens that change under a running program."""

import math
import subprocess
import time
import unittest

from xdesktop import WINDOW_H, WINDOW_W, DesktopTestCase, PictureAlpha, wait_until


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


class SideBySideScreens(DesktopTestCase):
    """Two monitors on one X screen: 1280x1024 on the left, 1024x768 on the right, tops aligned."""
    SCREEN = (2304, 1024)

    def setUp(self):
        super().setUp()
        env = self.desktop.env()
        for monitor in (("L", "1280/338x1024/270+0+0", "screen"), ("R", "1024/270x768/203+1280+0", "none")):
            subprocess.run(["xrandr", "--setmonitor", *monitor], env=env, capture_output=True, check=True)

    def test_windows_roam_every_screen_at_its_scale(self):
        # (environment, scale on the left, scale on the right): in device pixels, whatever the scales, the windows
        # come near the desktop's far edges (sampling misses a few steps) and never pass one by more than a step.
        # A window has the size in pixels of the screen its corner is on.
        cases = ((("QT_SCALE_FACTOR", "2"), 2, 2), (("QT_SCALE_FACTOR", "1.25"), 1.25, 1.25),
                 (("QT_SCREEN_SCALE_FACTORS", "L=1;R=2"), 1, 2))
        for (name, value), left_scale, right_scale in cases:
            with self.subTest(**{name: value}):
                proc, windows = self.start("/count", "4", windows=4, env={name: value})
                d = self.desktop
                seen = {w: [] for w in windows}

                def far_edges_reached():
                    for w in windows:
                        g = d.geometry(w)
                        if g:
                            seen[w].append(g)
                    boxes = [g for gs in seen.values() for g in gs]
                    near = 10 * 5 * max(left_scale, right_scale)
                    return (min(x for x, _, _, _ in boxes) <= near and
                            max(x for x, _, _, _ in boxes) + WINDOW_W * right_scale >= 2304 - near and
                            min(y for _, y, _, _ in boxes) <= near)

                wait_until(far_edges_reached, 30, interval=0.01, message="windows at both far edges")
                # And on for a while, long enough to cross the whole desktop once more.
                end = time.monotonic() + 3
                while time.monotonic() < end:
                    far_edges_reached()
                boxes = [g for gs in seen.values() for g in gs]
                self.assertGreaterEqual(min(x for x, _, _, _ in boxes), -5 * left_scale - 1)
                self.assertLessEqual(max(x for x, _, _, _ in boxes) + WINDOW_W * right_scale, 2304 + 5 * right_scale + 1)
                self.assertGreaterEqual(min(y for _, y, _, _ in boxes), -5 * max(left_scale, right_scale) - 1)
                if left_scale == right_scale:
                    self.assertLessEqual(max(y for _, y, _, _ in boxes) + WINDOW_H * left_scale, 1024 + 5 * left_scale + 1)
                for w, gs in seen.items():
                    self.assertGreater(len({g[:2] for g in gs}), 3, f"window {w} stood still")
                # Away from the border, where a sample may fall between a step's move and its resize.
                for x, y, width, height in boxes:
                    if abs(x - 1280) > 20 and y < 768 - 20:
                        scale = left_scale if x < 1280 else right_scale
                        self.assertEqual((width, height), (round(WINDOW_W * scale), round(WINDOW_H * scale)), (x, y))
                self.end(proc)

    def test_windows_take_the_scale_of_the_screen_left_when_one_is_removed(self):
        proc, windows = self.start("/count", "6", windows=6, env={"QT_SCREEN_SCALE_FACTORS": "L=1;R=2"})
        d = self.desktop
        sizes = lambda: {tuple(g[2:]) for g in map(d.geometry, windows) if g}
        wait_until(lambda: (300, 274) in sizes(), 30, message="a window on the screen at 200 %")
        subprocess.run(["xrandr", "--delmonitor", "R"], env=d.env(), capture_output=True, check=True)
        wait_until(lambda: sizes() == {(WINDOW_W, WINDOW_H)}, 10, message="every window at 100 %")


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
        wait_until(lambda: d.position(window)[0] + WINDOW_W <= 1280, 5, message="the window back on the smaller screen")
        samples = d.track(window, 3.0)
        self.assertLessEqual(max(x for _, x, _ in samples) + WINDOW_W, 1280 + 5)
        self.assertLessEqual(max(y for _, _, y in samples) + WINDOW_H, 720 + 5)
        self.assertGreater(len({(x, y) for _, x, y in samples}), 10, "the window stopped moving")


if __name__ == "__main__":
    unittest.main()
