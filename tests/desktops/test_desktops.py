"""Every desktop its users run, and one set of checks run on each: the real program on the desktop's own X display,
input that goes through the compositor as a user's does, windows observed through X11, pixels from the compositor.

TABLE is the suite: one row per desktop, with what that desktop cannot do and why. Those checks run all the same,
as expected failures, so that the day one passes the run shows it (an unexpected success fails the run).
"""

import functools
import os
import subprocess
import time
import unittest

from desktops import DESKTOPS, XPROBE, Picture, speeds, wait_until
from xdesktop import WINDOW_H, WINDOW_W

# The checks with a native Wayland window, for the desktops that have Wayland clients.
NATIVE_ONLY = ("test_above_a_native_wayland_window_opened_after_it",
               "test_click_on_a_clear_pixel_reaches_a_native_wayland_window")

# desktop: {check: why the desktop cannot pass it}
TABLE = {
    "GnomeWayland": {
        "test_click_on_a_clear_pixel_reaches_a_native_wayland_window":
            "mutter passes a click on an X window's clear pixel through to a native Wayland window only until the "
            "X window first moves (seen with a plain shaped X window too): the compositor's limit",
    },
    "OpenboxPicom": {},
    "GnomeX11": {},
    "KdeX11": {},
    "KdeWayland": {
        "test_click_on_a_clear_pixel_reaches_a_native_wayland_window":
            "KWin hands a press on an X window's clear pixel to Xwayland, not to the native Wayland window behind "
            "(a plain X window with an input shape alike, moved or not): the compositor's limit",
    },
    "Xfce": {},
    "I3": {
        "test_soft_edges_blend_with_what_is_behind":
            "i3 composites nothing: without a compositor the window is cut to the picture's outline",
    },
}

PICTURE = Picture()
SOLID = PICTURE.find(lambda a: a == 255)
CLEAR = PICTURE.find(lambda a: a == 0)
# Soft edges: half-transparent pixels amid half-transparent ones, so that a slightly different scaler agrees.
SOFT = PICTURE.find(lambda a: 48 <= a <= 208, margin=1)

MOTION_SECONDS = 4
CLICK_TRIES = 3
SPEED_RATIO = 0.97
SPEED_TRIES = 5


def sign(value):
    return (value > 0) - (value < 0)


def near(a, b, tolerance):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


class Checks:
    """The checks every row runs. The desktop starts once per row; each check starts the program anew."""

    DESKTOP = None

    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.DESKTOP()
        try:
            cls.desktop.start()
        except BaseException:
            cls.desktop.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    # --- helpers ---------------------------------------------------------------------------------------------
    def start(self, *args, windows=1):
        proc = self.desktop.run_program(*args)
        self.addCleanup(self.end, proc)
        return proc, self.desktop.wait_windows(proc, windows, timeout=30)

    def end(self, proc):
        if proc.poll() is None:
            proc.kill()
        proc.communicate()

    def x_window_behind(self):
        """An ordinary X window over the whole screen that logs its presses: (its client area, the log's path)."""
        d = self.desktop
        window, log_path = d.window_behind()
        self.addCleanup(d.stop, d.procs[-1])
        self.behind = window
        x, y, w, h = wait_until(lambda: d.geometry(window), 10, message="the window behind on the screen")
        return (max(x, 0), max(y, 0), min(x + w, d.width), min(y + h, d.height)), log_path

    def native_window_behind(self, proc=None):
        """A native Wayland window that logs its presses: (the part of the screen it fills with red, its log). The
        program `proc` is held still while the screen is read, so that the screen stands still."""
        d = self.desktop
        log_path = os.path.join(d.tmp, f"native-{time.monotonic_ns()}.log")
        self.addCleanup(d.stop, d.native_window(log_path))

        def red_area():
            if proc:
                with d.frozen(proc):
                    shot = d.screenshot()
            else:
                shot = d.screenshot()
            xs, ys = [], []
            for y in range(0, shot.height, 4):
                for x in range(0, shot.width, 4):
                    if near(shot.pixel(x, y), (255, 0, 0), 8):
                        xs.append(x)
                        ys.append(y)
            return xs and (min(xs) + 4, min(ys) + 4, max(xs) - 3, max(ys) - 3)

        return wait_until(red_area, 60, interval=0.5, message="the native Wayland window on the screen"), log_path

    def still_geometry(self, window):
        """Where a frozen window stands once the moves it sent before have all been answered (a window manager may
        hold one back for a while)."""
        d = self.desktop
        seen = [d.geometry(window)]

        def same_twice():
            seen.append(d.geometry(window))
            return seen[-1] if seen[-1] == seen[-2] and seen[-1] else None

        return wait_until(same_twice, 5, interval=0.05, message="the window to stand still")

    def aim(self, proc, window, points, action, area=None, timeout=30):
        """With the program frozen, and once `window` stands where one of its pixels `points` lies on the screen
        (and within `area`, x0, y0, x1, y1), runs action(x, y) at that pixel. Returns where the window stood."""
        d = self.desktop
        area = area or (0, 0, d.width, d.height)

        def attempt():
            with d.frozen(proc):
                x, y, _, _ = self.still_geometry(window)
                inside = [(x + px, y + py) for px, py in points
                          if area[0] + 3 <= x + px < area[2] - 3 and area[1] + 3 <= y + py < area[3] - 3]
                if not inside:
                    return None
                action(*inside[len(inside) // 2])
                return x, y

        return wait_until(attempt, timeout, interval=0.05, message="the window where it can be aimed at")

    def shot_over(self, proc, window, area, share=0.6, timeout=60):
        """A screenshot taken with the program frozen while most of `window`'s picture lies within `area`:
        (the window's position, the screenshot, the colour of the window behind)."""
        d = self.desktop

        def attempt():
            with d.frozen(proc):
                geometry = self.still_geometry(window)
                x, y, _, _ = geometry
                inside = [p for p in SOLID if area[0] <= x + p[0] < area[2] and area[1] <= y + p[1] < area[3]]
                if len(inside) < share * len(SOLID):
                    return None
                shot = d.screenshot()
                if d.geometry(window) != geometry:
                    return None
            # The colour behind, from the corner of the area furthest from the window.
            cx = area[0] + 30 if x + WINDOW_W / 2 > (area[0] + area[2]) / 2 else area[2] - 30
            cy = area[1] + 30 if y + WINDOW_H / 2 > (area[1] + area[3]) / 2 else area[3] - 30
            return (x, y), shot, shot.pixel(cx, cy)

        return wait_until(attempt, timeout, interval=0.1, message="the window over the one behind")

    def assertAbove(self, proc, window, area, share, timeout=10):
        """Within a moment of another window opening (a manager without an "above" state leaves the raising to the
        program), the picture's opaque pixels show the picture, its clear ones the window behind."""
        deadline = time.monotonic() + timeout
        while True:
            (x, y), shot, behind = self.shot_over(proc, window, area, share)
            wrong = None
            for name, points, expected in (("opaque", SOLID, lambda p: PICTURE.colour(*p)),
                                           ("clear", CLEAR, lambda p: behind)):
                inside = [p for p in points[:: max(1, len(points) // 60)]
                          if area[0] <= x + p[0] < area[2] and area[1] <= y + p[1] < area[3]]
                self.assertTrue(inside)
                off = [p for p in inside if not near(shot.pixel(x + p[0], y + p[1]), expected(p), 40)]
                if len(off) > len(inside) // 10:
                    wrong = (f"{len(off)} of {len(inside)} {name} pixels of the picture show something else, e.g. "
                             f"{shot.pixel(x + off[0][0], y + off[0][1])}, not {expected(off[0])}")
            if not wrong:
                return
            if time.monotonic() > deadline:
                self.fail(wrong)

    def heading(self, window, margin=40):
        """The window's heading from two positions a few ticks apart, taken clear of the edges."""
        d = self.desktop

        def measured():
            a = d.position(window)
            time.sleep(0.05)
            b = d.position(window)
            dx, dy = b[0] - a[0], b[1] - a[1]
            clear = margin <= b[0] <= d.width - WINDOW_W - margin and margin <= b[1] <= d.height - WINDOW_H - margin
            return (sign(dx), sign(dy)) if dx and abs(dx) == abs(dy) and clear else None

        return wait_until(measured, 30, message="a heading clear of the edges")

    def heading_after(self, window, origin, distance=20):
        d = self.desktop

        def away():
            p = d.position(window)
            return p if min(abs(p[0] - origin[0]), abs(p[1] - origin[1])) >= distance else None

        p = wait_until(away, 10, interval=0.01, message=f"the window {distance} away from {origin}")
        return sign(p[0] - origin[0]), sign(p[1] - origin[1])

    # --- the checks --------------------------------------------------------------------------------------------
    def test_one_frameless_window_of_the_right_size(self):
        proc, (window,) = self.start()
        d = self.desktop
        self.assertEqual(d.geometry(window)[2:], (WINDOW_W, WINDOW_H))
        extents = d.prop(window, "_NET_FRAME_EXTENTS")
        self.assertTrue("0, 0, 0, 0" in extents or "not found" in extents, extents)
        # Whatever the window manager put it in is no bigger than the window: no frame drawn around it.
        self.assertEqual(d.geometry(d.top_level(window))[2:], (WINDOW_W, WINDOW_H), "the window's frame")
        self.assertEqual(len(d.windows(proc)), 1)

    def test_speed_against_a_plain_mover_and_turns_at_the_edges(self):
        d = self.desktop
        for count in (1, 20):
            with self.subTest(windows=count):
                proc, windows = self.start("/count", str(count), windows=count)
                seen = []
                # Up to SPEED_TRIES measurements: the desktop beside this one may take the CPU for a while (KWin on
                # X11 with 20 windows came to 0.95, 0.96 and 0.97 in one run so), and a program that cannot keep up
                # stays below in every one.
                for attempt in range(SPEED_TRIES):
                    program, mover = speeds(d, proc, MOTION_SECONDS)
                    self.assertEqual(len(program), count)
                    if count == 1 and attempt == 0:
                        (row,) = program.values()
                        # Within a step of each edge, and never beyond it by more.
                        for name, least, most, limit in (("x", row[1], row[2], d.width - WINDOW_W),
                                                         ("y", row[3], row[4], d.height - WINDOW_H)):
                            self.assertTrue(-5 <= least <= 5 and limit - 5 <= most <= limit + 5,
                                            f"on {name} the window went from {least} to {most}, not 0 to {limit}")
                    speed = sum(row[0] for row in program.values()) / count
                    seen.append(f"{speed:.0f} against {mover:.0f} ({speed / mover:.2f})")
                    if speed / mover >= SPEED_RATIO:
                        break
                else:
                    self.fail(f"below {SPEED_RATIO} of the mover's speed: units/s per axis " + ", ".join(seen))
                self.end(proc)

    def test_above_an_ordinary_x_window_opened_after_it(self):
        proc, (window,) = self.start()
        area, _ = self.x_window_behind()
        self.assertAbove(proc, window, area, share=0.6)

    def test_above_a_native_wayland_window_opened_after_it(self):
        proc, (window,) = self.start()
        area, _ = self.native_window_behind(proc)
        self.assertAbove(proc, window, area, share=0.3)

    def test_first_window_alone_on_the_taskbar(self):
        proc, windows = self.start("/count", "3", windows=3)
        on_taskbar = [w for w in windows if not self.desktop.skips_taskbar(w)]
        self.assertEqual(len(on_taskbar), 1, "windows on the taskbar")

    def assertClickThrough(self, area, log_path, press, behind=None):
        """A click on a clear pixel reaches the window behind, and one on an opaque pixel does not: so the first
        was aimed where the picture window really stood. The window behind, raised by the click, goes below the
        picture again within a moment (where the X server stacks it: `behind`)."""
        d = self.desktop
        proc, (window,) = self.start()
        pointer = d.pointer

        def presses():
            with open(log_path) as log:
                return log.read().count(press)

        # Clicked again when it went nowhere, as a user would: mutter on X11 loses the odd click on any window
        # while another window moves (a plain moving X window too), most often just after that one appears. A
        # click the picture window takes for itself is lost every time.
        for _ in range(CLICK_TRIES):
            self.aim(proc, window, CLEAR, lambda x, y: (pointer.move_to(x, y), pointer.click(1)), area)
            try:
                wait_until(lambda: presses() >= 1, 3, message="the press in the window behind")
                break
            except AssertionError:
                continue
        else:
            self.fail(f"none of {CLICK_TRIES} clicks on a clear pixel reached the window behind")
        if behind:
            wait_until(lambda: d.stacked_above(window, behind), 10, message="the picture above the window behind")
        through = presses()
        self.aim(proc, window, SOLID, lambda x, y: (pointer.move_to(x, y), pointer.click(1)), area)
        time.sleep(0.5)  # nothing is expected to arrive; give it the chance to
        self.assertEqual(presses(), through, "a press on an opaque pixel went through the window")

    def test_click_on_a_clear_pixel_reaches_the_x_window_behind(self):
        area, log_path = self.x_window_behind()
        self.assertClickThrough(area, log_path, "ButtonPress", behind=self.behind)

    def test_click_on_a_clear_pixel_reaches_a_native_wayland_window(self):
        self.assertClickThrough(*self.native_window_behind(), "state: pressed")

    def test_double_click_opens_a_window_off_the_taskbar(self):
        proc, (first,) = self.start()
        pointer = self.desktop.pointer
        self.aim(proc, first, SOLID, lambda x, y: (pointer.move_to(x, y), pointer.click(1, count=2)))
        second = [w for w in self.desktop.wait_windows(proc, 2, timeout=15) if w != first][0]
        self.assertTrue(self.desktop.skips_taskbar(second))
        self.assertFalse(self.desktop.skips_taskbar(first))

    def test_drag_moves_the_window_with_the_pointer(self):
        proc, (window,) = self.start()
        d = self.desktop
        pointer = d.pointer
        self.addCleanup(pointer.up, 1)
        self.aim(proc, window, SOLID, lambda x, y: (pointer.move_to(x, y), pointer.down(1)))
        start = d.held_position(window)
        # Towards the middle of the screen, in four steps; the window keeps its place under the pointer.
        offset = (120 if start[0] < (d.width - WINDOW_W) // 2 else -120,
                  90 if start[1] < (d.height - WINDOW_H) // 2 else -90)
        for i in range(1, 5):
            pointer.move_by(offset[0] // 4, offset[1] // 4)
            target = (start[0] + offset[0] * i // 4, start[1] + offset[1] * i // 4)
            seen = []
            try:
                wait_until(lambda: seen.append(d.position(window)) or near(seen[-1], target, 2), 10)
            except AssertionError:
                self.fail(f"pressed at {start}, the pointer moved by {offset[0] * i // 4, offset[1] * i // 4}: the "
                          f"window is at {seen[-1]}, not {target}")
        pointer.up(1)
        wait_until(lambda: d.position(window) != target, 10, message="the window to move on after the drop")

    def test_right_click_reverses_the_window(self):
        proc, (window,) = self.start()
        pointer = self.desktop.pointer
        # Up to three tries: the window may reach an edge and turn between the reading of its heading and the
        # click, and a window that is not reversed never shows the reversed heading.
        seen = []
        for _ in range(3):
            before = self.heading(window)
            where = self.aim(proc, window, SOLID, lambda x, y: (pointer.move_to(x, y), pointer.click(3)))
            seen.append((before, self.heading_after(window, where)))
            if seen[-1][1] == (-before[0], -before[1]):
                return
        self.fail(f"not reversed: (heading before, after) {seen}")

    def test_closing_the_first_window_ends_the_program(self):
        proc, windows = self.start("/count", "2", windows=2)
        first = self.desktop.first_window(windows)
        # As a user would, once the window is well on its way: mutter ignores a close that comes right after the
        # window showed (an xterm's too).
        d = self.desktop
        start = d.position(first)
        wait_until(lambda: max(abs(a - b) for a, b in zip(d.position(first), start)) >= 100, 10,
                   message="the first window on its way")
        subprocess.run([XPROBE, "close", str(first)], env=d.env(), check=True)
        self.assertEqual(proc.wait(15), 0)

    def test_soft_edges_blend_with_what_is_behind(self):
        area, _ = self.x_window_behind()
        proc, (window,) = self.start()
        (x, y), shot, behind = self.shot_over(proc, window, area, share=1.0)
        # Where picture and background differ enough that neither alone passes for the mix.
        points = [p for p in SOFT if max(abs(c - b) for c, b in zip(PICTURE.colour(*p), behind)) >= 160
                  and area[0] <= x + p[0] < area[2] and area[1] <= y + p[1] < area[3]]
        self.assertGreater(len(points), 20)
        wrong = []
        for p in points:
            a = PICTURE.at(*p) / 255
            mix = tuple(a * c + (1 - a) * b for c, b in zip(PICTURE.colour(*p), behind))
            if not near(shot.pixel(x + p[0], y + p[1]), mix, 40):
                wrong.append((p, shot.pixel(x + p[0], y + p[1]), tuple(round(v) for v in mix)))
        self.assertLessEqual(len(wrong), len(points) // 4, f"{len(wrong)} of {len(points)} soft pixels unblended, "
                                                           f"e.g. {wrong[:3]}")


def row(name, desktop, expected):
    """The test class of one desktop: the checks, those it cannot pass marked as expected failures."""
    body = {"DESKTOP": desktop}
    for check in NATIVE_ONLY:
        if not desktop.WAYLAND:
            body[check] = None  # no native Wayland clients on an X11 desktop
    for check, reason in expected.items():
        # A function of the row's own, the mark would otherwise go on the check of every row; its description, which
        # the run prints beside the result, says why it fails.
        method = functools.wraps(getattr(Checks, check))(lambda self, check=check: getattr(Checks, check)(self))
        method.__doc__ = f"expected to fail on {desktop.NAME}: {reason}"
        body[check] = unittest.expectedFailure(method)
    return type(name, (Checks, unittest.TestCase), body)


for _name, _expected in TABLE.items():
    globals()[_name] = row(_name, DESKTOPS[_name], _expected)

if __name__ == "__main__":
    unittest.main()
