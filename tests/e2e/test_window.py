"""One picture window: how it looks, where it stands, how it moves, how it ends."""

import os
import re
import subprocess
import unittest

from xdesktop import PROGRAM, WINDOW_H, DesktopTestCase, PictureAlpha, WaylandSession, XDesktop, wait_until


class WindowLooks(DesktopTestCase):
    def test_one_frameless_window_above_ordinary_ones(self):
        proc, (window,) = self.start()
        # One taskbar entry: the first window is not kept off the taskbar.
        self.assertFalse(self.desktop.skips_taskbar(window))
        self.assertFramelessAboveAnOrdinaryWindow(window)

    def test_desktop_shows_through_transparent_pixels(self):
        alpha = PictureAlpha()
        clear = alpha.find(lambda a: a == 0)
        solid = alpha.find(lambda a: a == 255)
        self.assertTrue(clear and solid)
        proc, (window,) = self.start()
        d = self.desktop

        x, y, shot, ground = self.drawn_shot(proc, window, solid)
        empty_rows = [(75, 2), (75, WINDOW_H - 3), (10, 1)]
        for px, py in empty_rows + clear[:: max(1, len(clear) // 40)]:
            if 0 <= x + px < d.width and 0 <= y + py < d.height:
                self.assertEqual(shot.pixel(x + px, y + py), ground, f"window pixel {px},{py} hides the desktop")

    def test_without_a_compositor_the_window_is_cut_to_the_picture(self):
        # Started with a compositor, which then stops and starts again: the window follows each change.
        alpha = PictureAlpha()
        clear = alpha.find(lambda a: a == 0)
        solid = alpha.find(lambda a: a == 255)
        d = self.desktop
        # Not black, so that a window showing black where it should be clear is caught.
        d.x(["xsetroot", "-solid", "#4a7fb0"])
        proc, (window,) = self.start()
        self.drawn_shot(proc, window, solid)

        def cut_out():
            with d.frozen(proc):
                x, y, _, _ = d.geometry(window)
                shot = d.screenshot()
            # The desktop's colour far from the window: the root's own without a compositor, picom's grey with one.
            ground = shot.pixel(*((0, 0) if x > 20 or y > 20 else (d.width - 1, d.height - 1)))
            points = [(px, py) for px, py in clear[:: max(1, len(clear) // 40)]
                      if 0 <= x + px < d.width and 0 <= y + py < d.height]
            return points and all(shot.pixel(x + px, y + py) == ground for px, py in points)

        d.stop_compositor()
        wait_until(cut_out, 5, interval=0.2, message="the window cut to the picture without a compositor")
        d.start_compositor()
        wait_until(cut_out, 5, interval=0.2, message="the desktop behind the window with a compositor again")
        self.assertMoving(window)


class WindowMotion(DesktopTestCase):
    SCREEN = (400, 300)

    def test_moves_diagonally_in_steps_of_five_and_turns_at_the_edges(self):
        proc, (window,) = self.start()
        self.assertDiagonalStepsTurningAtTheEdges(window)


class WindowInput(DesktopTestCase):
    def test_press_on_clear_pixel_reaches_the_window_behind(self):
        self.assertPressesPassOnlyThroughClearPixels(self.start)


class WithoutWindowManager(DesktopTestCase):
    WM = None

    def test_windows_stay_above_one_mapped_or_raised_later(self):
        proc, windows = self.start("/count", "2", windows=2)
        d = self.desktop
        other = d.spawn(["xterm", "-geometry", "100x40+0+0"])
        (xterm,) = wait_until(lambda: d.x(["xdotool", "search", "--onlyvisible", "--pid", str(other.pid)]).split(),
                              10, message="the ordinary window")

        def pictures_on_top():
            # The root's children, top first.
            order = [int(w, 16) for w in re.findall(r"^\s+(0x[0-9a-f]+)", d.x(["xwininfo", "-root", "-children"]),
                                                    re.M)]
            return order.index(int(xterm)) > max(order.index(w) for w in windows)

        wait_until(pictures_on_top, 5, message="the pictures above the window mapped after them")
        d.xdotool("windowraise", xterm)
        wait_until(pictures_on_top, 5, message="the pictures above the window raised after them")


class WindowLifetime(DesktopTestCase):
    def test_closing_the_window_ends_the_program(self):
        proc, (window,) = self.start()
        self.desktop.xdotool("windowactivate", "--sync", window, "key", "alt+F4")
        self.assertEqual(proc.wait(10), 0)

    def test_in_a_wayland_session_it_runs_on_the_x_display(self):
        # Some sessions choose Wayland for every program of the toolkit's.
        for chosen in ({}, {"QT_QPA_PLATFORM": "wayland;xcb"}):
            with self.subTest(**chosen):
                proc, (window,) = self.start(
                    env={"WAYLAND_DISPLAY": "wayland-test", "XDG_SESSION_TYPE": "wayland", **chosen})
                self.assertMoving(window)
                self.end(proc)

    def test_on_the_display_named_on_its_command_line_it_moves_there(self):
        # $DISPLAY names another live server: the window, and each of its moves, belong to the one named.
        other = XDesktop(wm=None, compositor=False)
        self.addCleanup(other.close)
        other.start()
        proc, (window,) = self.start("-display", self.desktop.display, env={"DISPLAY": other.display})
        self.assertMoving(window)

    def test_without_a_display_it_says_so_and_exits_with_one(self):
        # A server that refuses the program: it asks for a cookie the program does not have.
        cookies = os.path.join(self.desktop.tmp, "cookies")
        subprocess.run(["xauth", "-f", cookies, "add", ":0", "MIT-MAGIC-COOKIE-1", "0" * 32], check=True,
                       capture_output=True)
        locked = XDesktop(wm=None, compositor=False, server_args=("-auth", cookies))
        self.addCleanup(locked.close)
        locked.start()
        weston = WaylandSession()
        self.addCleanup(weston.close)
        weston.start()
        cases = {
            "no DISPLAY": ({}, "DISPLAY is not set"),
            "nothing at the display": ({"DISPLAY": ":97"}, "':97'"),
            "refused": ({"DISPLAY": locked.display}, f"'{locked.display}'"),
            "Wayland session, no DISPLAY": ({"WAYLAND_DISPLAY": "nonexistent"}, "needs Xwayland"),
            "Wayland session, refused": ({"WAYLAND_DISPLAY": "nonexistent", "DISPLAY": locked.display},
                                         "needs Xwayland"),
            "Wayland compositor without Xwayland": (weston.env(), "needs Xwayland"),
            "Wayland platform chosen": ({**weston.env(), "QT_QPA_PLATFORM": "wayland"}, "needs Xwayland"),
        }
        for name, (extra, says) in cases.items():
            with self.subTest(name):
                env = {name: value for name, value in os.environ.items()
                       if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
                env.update({"XAUTHORITY": os.path.join(self.desktop.tmp, "none"), "XDG_RUNTIME_DIR": self.desktop.tmp,
                            **extra})
                result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=10)
                self.assertEqual(result.returncode, 1, result.stderr)  # not 134: no abort, no core
                lines = result.stderr.strip().splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn("display", lines[0])
                self.assertIn(says, lines[0])

if __name__ == "__main__":
    unittest.main()
