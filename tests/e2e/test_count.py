"""/count N at start: how many windows open, and how a start that cannot be made ends in an error box."""

import re
import subprocess
import tempfile
import time
import unittest

from xdesktop import PROGRAM, WINDOW_TITLE, DesktopTestCase, wait_until

BOX_TITLE = "Application Error"
# Long enough for windows still on their way to the screen to show up, short enough for a table of starts.
SETTLE = 0.3


class CountTestCase(DesktopTestCase):
    def launch(self, *args):
        proc = self.desktop.run_program(*args)
        self.addCleanup(self.finish, proc)
        return proc

    def finish(self, proc):
        if proc.poll() is None:
            proc.kill()
        if proc.stderr and not proc.stderr.closed:
            proc.communicate()

    def titled(self, proc, title):
        """The program's viewable windows with exactly this title."""
        out = self.desktop.x(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(proc.pid),
                              "--name", f"^{title}$"])
        return sorted(int(w) for w in out.split())

    def pictures(self, proc):
        return self.titled(proc, WINDOW_TITLE)

    def wait_box(self, proc, pictures_allowed):
        """The error box, once shown. Fails at once if the program ends first or shows more picture windows than
        allowed, so that a start which runs away opening windows is stopped early."""

        def box():
            if proc.poll() is not None:
                raise AssertionError(f"the program ended with {proc.returncode} before showing its error box")
            shown = len(self.pictures(proc))
            if shown > pictures_allowed:
                raise AssertionError(f"{shown} picture windows shown, expected at most {pictures_allowed}")
            return self.titled(proc, BOX_TITLE)

        boxes = wait_until(box, 10, message="the error box")
        self.assertEqual(len(boxes), 1, "more than one error box")
        return boxes[0]

    def wait_steady(self, proc, count):
        """The picture windows once there are `count` of them and no more appear a moment later."""
        seen = []

        def reached():
            seen[:] = self.pictures(proc)
            return len(seen) == count

        try:
            wait_until(reached, 10, message=f"{count} picture windows")
        except AssertionError:
            self.fail(f"{len(seen)} picture windows shown, expected {count}")
        first = list(seen)
        time.sleep(SETTLE)
        self.assertEqual(self.pictures(proc), first, "the picture windows changed after the expected count")
        return first

    def dismiss(self, proc, box):
        """Answers the box with Return and returns the exit code and stderr."""
        self.desktop.press_until_ended(proc, box, "Return", timeout=10)
        _, err = proc.communicate()
        return proc.returncode, err

    def assertNothingLeft(self):
        pattern = f"^({WINDOW_TITLE}|{BOX_TITLE})$"
        wait_until(lambda: not self.desktop.x(["xdotool", "search", "--onlyvisible", "--name", pattern]).split(),
                   5, message="the program's windows to go")

    def assertStartupErrorLine(self, err, class_name, message_pattern):
        lines = err.splitlines()
        self.assertEqual(len(lines), 1, f"stderr: {err!r}")
        # An address of 00000000 would mean the place of the error was never found.
        self.assertRegex(lines[0], rf"^Exception {class_name} in module bimzel at (?!0{{8}})[0-9A-F]{{8}}\. "
                                   rf"{message_pattern}$")


class WindowCount(CountTestCase):
    def test_count_option_opens_that_many_windows_in_all(self):
        cases = [
            (["/count", "5"], 5),
            (["/count", "$5"], 5),
            (["/count", "0x5"], 5),
            (["/count", "1"], 1),
            (["/count", "0"], 1),
            (["/count", "-4"], 1),
            (["a", "/count", "2"], 2),
            # Each occurrence adds its own windows besides the first.
            (["/count", "3", "/count", "2"], 4),
            # Only the exact spelling is the option.
            (["/COUNT", "3"], 1),
            (["-count", "3"], 1),
            (["/count=3"], 1),
        ]
        for args, count in cases:
            with self.subTest(" ".join(args)):
                proc = self.launch(*args)
                self.wait_steady(proc, count)
                self.assertEqual(self.titled(proc, BOX_TITLE), [], "an error box for a valid command line")
                self.finish(proc)

    def test_first_window_ends_up_active_and_on_top(self):
        d = self.desktop
        proc = self.launch("/count", "5")
        windows = self.wait_steady(proc, 5)
        first = d.first_window(windows)
        wait_until(lambda: d.active_window() == first, 5, message="the first window to be active")
        order = [w for w in d.client_list(stacking=True) if w in windows]
        self.assertEqual(order[-1], first, f"stacking {[hex(w) for w in order]}, first window {first:#x}")


class StartupFailure(CountTestCase):
    def test_value_that_is_not_an_integer_ends_the_program_through_an_error_box(self):
        for args, text in ((["/count"], ""), (["/count", "abc"], "abc")):
            with self.subTest(" ".join(args)):
                proc = self.launch(*args)
                box = self.wait_box(proc, pictures_allowed=0)
                time.sleep(SETTLE)
                self.assertEqual(self.pictures(proc), [], "a picture window is shown with the error box")
                self.assertIsNone(proc.poll(), "the program ended while its box was up")

                code, err = self.dismiss(proc, box)
                self.assertEqual(code, 1)
                self.assertStartupErrorLine(err, "EConvertError", re.escape(f"'{text}' is not a valid integer value."))
                self.assertNothingLeft()

    def test_value_that_is_not_utf8_reaches_stderr_as_given(self):
        # The box shows such bytes escaped (visibleText); its text is not to be read from the X server.
        d = self.desktop
        for value in (b"\xff", b"caf\xe9", "café".encode()):
            with self.subTest(value):
                proc = subprocess.Popen([PROGRAM, "/count", value], env=d.env(), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)
                self.addCleanup(self.finish, proc)
                code, err = self.dismiss(proc, self.wait_box(proc, pictures_allowed=0))
                self.assertEqual(code, 1)
                self.assertIn(b" '" + value + b"' is not a valid integer value.\n", err)

    def test_very_long_value_gives_a_box_that_fits_the_screen_at_once(self):
        text = "a" * 100000
        d = self.desktop
        # More than a pipe holds: the program must not wait for the test to read its error line before the box.
        with tempfile.TemporaryFile("w+") as err:
            proc = subprocess.Popen([PROGRAM, "/count", text], env=d.env(), stderr=err, stdout=subprocess.DEVNULL)
            self.addCleanup(self.finish, proc)
            box = self.wait_box(proc, pictures_allowed=0)
            first_seen = d.geometry(box)
            x, y, w, h = first_seen
            self.assertTrue(0 <= x and x + w <= d.width and 0 <= y and y + h <= d.height,
                            f"the box {first_seen} is not within the {d.width}x{d.height} screen")
            time.sleep(SETTLE)
            self.assertEqual(d.geometry(box), first_seen, "the box changed its size or place after it was shown")
            code, _ = self.dismiss(proc, box)
            self.assertEqual(code, 1)
            err.seek(0)
            # In full on stderr, however the box shortened it.
            self.assertStartupErrorLine(err.read(), "EConvertError",
                                        re.escape(f"'{text}' is not a valid integer value."))

    def test_windows_opened_before_a_bad_value_keep_moving_below_the_box(self):
        proc = self.launch("/count", "3", "/count", "abc")
        box = self.wait_box(proc, pictures_allowed=2)
        # The two extra windows and not the first: that one was never made.
        windows = self.wait_steady(proc, 2)
        d = self.desktop
        start = {w: d.position(w) for w in windows}
        wait_until(lambda: all(d.position(w) != start[w] for w in windows), 3,
                   message="both windows to move while the box is up")
        order = d.client_list(stacking=True)

        code, err = self.dismiss(proc, box)
        self.assertEqual(code, 1)
        self.assertStartupErrorLine(err, "EConvertError", re.escape("'abc' is not a valid integer value."))
        self.assertNothingLeft()
        # Stay-on-top windows must not hide the box that explains why the program is ending.
        self.assertTrue(all(order.index(box) > order.index(w) for w in windows),
                        f"the box is below a picture window: stacking {[hex(w) for w in order]}, box {box:#x}")


class TooManyWindows(CountTestCase):
    def test_more_than_ten_thousand_windows_fail_before_any_is_opened(self):
        cases = [
            (["/count", "10001"], 0),
            # A number this large must be refused outright, not worked towards window by window.
            (["/count", "2147483647"], 0),
            # The windows already open count towards the limit: 3 + 9998 would be 10001.
            (["/count", "3", "/count", "9999"], 2),
        ]
        for args, before in cases:
            with self.subTest(" ".join(args)):
                proc = self.launch(*args)
                box = self.wait_box(proc, pictures_allowed=before)
                self.wait_steady(proc, before)
                code, err = self.dismiss(proc, box)
                self.assertEqual(code, 1)
                self.assertStartupErrorLine(err, "ETooManyWindows", r".*\bat most 10000\b.*\.")
                self.assertRegex(err, "(?i)window")
                self.assertNothingLeft()


if __name__ == "__main__":
    unittest.main()
