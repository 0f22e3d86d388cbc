"""The Windows program's window under Wine: how it looks, how it stacks, where presses go, how it ends."""

import os
import re
import signal
import unittest

from winedesktop import WineTestCase, wait_until
from xdesktop import WINDOW_H, WINDOW_TITLE, WINDOW_W, PictureAlpha


class WindowUnderWine(WineTestCase):
    def test_one_frameless_window_above_ordinary_ones(self):
        proc, window = self.start()
        d = self.desktop
        self.assertEqual(d.x(["xdotool", "getwindowname", str(window)]).strip(), WINDOW_TITLE)
        self.assertIn("Depth: 32", d.x(["xwininfo", "-id", str(window)]))
        self.assertIn("_NET_WM_STATE_ABOVE", d.prop(window, "_NET_WM_STATE"))
        # The first window has the taskbar button and the icon.
        self.assertFalse(d.skips_taskbar(window))
        self.assertIn("Icon (", d.prop(window, "_NET_WM_ICON"))
        self.assertIn("0, 0, 0, 0", d.prop(window, "_NET_FRAME_EXTENTS"))
        # flags, functions, decorations: decorations asked for, none wanted.
        hints = d.prop(window, "_MOTIF_WM_HINTS").split("=")[-1].split(",")
        self.assertTrue(int(hints[0], 16) & 2 and int(hints[2], 16) == 0, hints)

        other = d.spawn(["xterm", "-geometry", "100x40+0+0"])
        xterm = wait_until(lambda: d.x(["xdotool", "search", "--onlyvisible", "--pid", str(other.pid)]).split(), 10,
                           message="the ordinary window")
        wait_until(lambda: d.active_window() == int(xterm[0]), 10, message="the terminal to take the focus")
        order = d.client_list(stacking=True)
        self.assertGreater(order.index(window), order.index(int(xterm[0])), "the picture is below the terminal")

    def test_presses_go_through_clear_pixels_only(self):
        alpha = PictureAlpha()
        d = self.desktop
        bid, log_path = d.window_behind()
        proc, window = self.start()
        bx, by, bw, bh = d.geometry(bid)
        # The window moves: the program stands still from here on, so that every press lands where aimed.
        os.kill(proc.pid, signal.SIGSTOP)
        self.addCleanup(os.kill, proc.pid, signal.SIGCONT)

        # A move sent just before the stop may still be carried out: aim once the window stands.
        x, y, _, _ = d.at_rest([window], still=0.3, timeout=10)[window]

        def over_behind(points):
            return [(x + px, y + py) for px, py in points if bx + 5 <= x + px < bx + bw - 5 and by + 5 <= y + py]

        clear = over_behind(alpha.find(lambda a: a == 0))
        solid = over_behind(alpha.find(lambda a: a == 255))
        # The rows below the picture, which the picture's own transparency does not cover.
        (below,) = over_behind([(75, alpha.window_h - 2)])
        self.assertTrue(clear and solid)

        def presses():
            with open(log_path) as log:
                return [(int(m[0]) + bx, int(m[1]) + by)
                        for m in re.findall(r"ButtonPress.*?\n.*?\((\d+),(\d+)\), root", log.read())]

        # The window's input outline may follow its mapping: press a clear pixel until one gets through.
        cx, cy = clear[len(clear) // 2]
        wait_until(lambda: d.xdotool("mousemove", cx, cy, "click", 1) is not None and presses(), 10, interval=0.3,
                   message="a press on a clear pixel behind the window")
        before = len(presses())
        # A press on the picture, then one below it: once that arrives, the first would have too.
        sx, sy = solid[len(solid) // 2]
        d.xdotool("mousemove", sx, sy, "click", 1)
        d.xdotool("mousemove", *below, "click", 1)
        wait_until(lambda: len(presses()) > before, 15, message="the press below the picture")
        self.assertEqual(presses()[before:], [below], "a press on the picture went through it")

    def test_alt_f4_ends_the_program_with_exit_code_0(self):
        proc, window = self.start()
        d = self.desktop
        wait_until(lambda: d.active_window() == window, 10, message="the window to take the focus")
        self.assertEqual(self.close_with_alt_f4(proc, window), 0)
        self.assertEqual(self.windows(), [])

    def test_window_and_picture_follow_the_dpi(self):
        d = self.desktop
        for dpi in (96, 144):
            with self.subTest(dpi=dpi):
                self.set_dpi(dpi)
                proc, window = self.start()
                try:
                    # Halves round up: 137 units at 150 % are 206 pixels.
                    size = tuple(int(units * dpi / 96 + 0.5) for units in (WINDOW_W, WINDOW_H))
                    self.assertEqual(d.geometry(window)[2:], size)
                    self.assertIn("Depth: 32", d.x(["xwininfo", "-id", str(window)]))
                    self.assert_picture_drawn(proc, window, PictureAlpha(scale=dpi / 96))
                finally:
                    self.end(proc)
                    self.prefix.stop()

    def assert_picture_drawn(self, proc, window, alpha):
        """The picture at the scale given, the desktop where it is clear, as a screenshot shows them."""
        d = self.desktop
        clear = alpha.find(lambda a: a == 0)
        solid = alpha.find(lambda a: a == 255)
        clear, solid = clear[:: max(1, len(clear) // 60)], solid[:: max(1, len(solid) // 60)]
        # Rows above and below the picture, outside what it covers.
        clear += [(alpha.window_w // 2, 1), (alpha.window_w // 2, alpha.window_h - 2), (2, 0)]

        def drawn():
            # One instant of a moving window.
            with d.frozen(proc):
                x, y, _, _ = d.geometry(window)
                shot = d.screenshot()
            ground = shot.pixel(d.width - 1, d.height - 1)
            painted = sum(shot.pixel(x + px, y + py) != ground for px, py in solid)
            through = all(shot.pixel(x + px, y + py) == ground for px, py in clear)
            return painted > 0.9 * len(solid) and through

        wait_until(drawn, 5, interval=0.2, message="the picture fitted to the window")


if __name__ == "__main__":
    unittest.main()
