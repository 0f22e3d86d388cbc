"""The window the toolkit makes, where the X server offers no 32-bit visual for the program's own: a 16-bit display
without the Composite extension, so no compositor either. The window is cut to the picture instead."""

import unittest

from test_spawn import AimingTestCase
from xdesktop import wait_until


class WithoutArgbVisual(AimingTestCase):
    SCREEN = (800, 600)
    COMPOSITOR = False
    # The last -screen and -extension given win over the desktop's defaults.
    SERVER_ARGS = ("-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x16", "-extension", "Composite")

    def setUp(self):
        super().setUp()
        info = self.desktop.x(["xdpyinfo"], check=True)
        self.assertIn("depth:    16 planes", info)
        self.assertNotIn("depth:    32 planes", info, "the server offers a 32-bit visual")
        self.assertNotIn("Composite", info)

    def test_frameless_window_of_its_size_above_an_ordinary_one(self):
        proc, (window,) = self.start()
        self.assertIn("Depth: 16", self.desktop.x(["xwininfo", "-id", str(window)]), "not the toolkit's window")
        self.assertFramelessAboveAnOrdinaryWindow(window)

    def test_moves_and_turns(self):
        proc, (window,) = self.start()
        self.assertDiagonalStepsTurningAtTheEdges(window, seconds=5.0)

    def test_press_on_clear_pixel_reaches_the_window_behind(self):
        self.assertPressesPassOnlyThroughClearPixels(self.start)

    def test_double_click_opens_a_window_and_closing_the_first_ends_the_program(self):
        d = self.desktop
        proc, (first,) = self.start()
        self.act_on(proc, first, "click", "--repeat", 2, "--delay", 60, 1)
        (second,) = self.new_windows(proc, [first], first)
        self.assertMoving(second)
        self.assertTrue(d.skips_taskbar(second), "the new window has a taskbar entry")
        wait_until(lambda: d.active_window() == second, 5, message="the new window to be active")
        d.xdotool("windowactivate", "--sync", first, "key", "alt+F4")
        self.assertEqual(proc.wait(10), 0)


if __name__ == "__main__":
    unittest.main()
