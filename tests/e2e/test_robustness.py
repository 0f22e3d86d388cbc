"""What the desktop may do to a running program: a failing handler, a window manager replaced, the X server gone."""

import os
import subprocess
import time
import unittest

from xdesktop import DesktopTestCase, wait_until

FAULT_PROGRAM = os.environ.get("BIMZEL_FAULT_TEST", "")


class Faults(DesktopTestCase):
    def test_error_in_a_tick_is_shown_and_the_program_carries_on(self):
        d = self.desktop
        proc = subprocess.Popen([FAULT_PROGRAM], env=d.env(BIMZEL_FAULT="tick"), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)
        d.procs.append(proc)
        self.addCleanup(self.end, proc)
        boxes = wait_until(lambda: d.x(["xdotool", "search", "--onlyvisible", "--name", "^Error$"]).split(), 10,
                           message="the Error box")
        pictures = d.x(["xdotool", "search", "--onlyvisible", "--name", "^Bimzel Simulator$"]).split()
        self.assertEqual(len(pictures), 1)
        window = int(pictures[0])
        # The tick that failed belongs to a timer that is still running: the window moves while the box is up.
        self.assertMoving(window)
        d.xdotool("windowactivate", "--sync", boxes[0], "key", "Return")
        wait_until(lambda: not d.x(["xdotool", "search", "--onlyvisible", "--name", "^Error$"]).split(), 5,
                   message="the box to close")
        self.assertIsNone(proc.poll())
        self.assertMoving(window)
        d.xdotool("windowactivate", "--sync", window, "key", "alt+F4")
        _, err = proc.communicate(timeout=10)
        self.assertEqual(proc.returncode, 0)
        self.assertIn("Injected fault in a tick", err)


class DesktopChanges(DesktopTestCase):
    def test_window_manager_replaced(self):
        d = self.desktop
        proc, windows = self.start("/count", "3", windows=3)
        d.stop(d.wm_proc)
        for window in windows:
            self.assertMoving(window)
        d.start_wm("openbox")
        other = d.spawn(["xterm", "-geometry", "100x40+0+0"])
        xterm = int(wait_until(lambda: d.x(["xdotool", "search", "--onlyvisible", "--pid", str(other.pid)]).split(),
                               10, message="the ordinary window")[0])
        d.xdotool("windowactivate", "--sync", xterm)
        order = d.client_list(stacking=True)
        for window in windows:
            self.assertIn("_NET_WM_STATE_ABOVE", d.prop(window, "_NET_WM_STATE"))
            self.assertGreater(order.index(window), order.index(xterm))
            self.assertMoving(window)

    def test_x_server_gone(self):
        d = self.desktop
        proc, _ = self.start("/count", "5", windows=5)
        d.stop(d.xvfb)
        gone = time.monotonic()
        proc.wait(5)
        # Promptly, not after some time-out: seconds at the most on a loaded machine under the sanitizers.
        self.assertLess(time.monotonic() - gone, 3.0)
        self.assertEqual(proc.returncode, 1)  # not a signal: no abort, no core
        err = proc.stderr.read()
        self.assertIn("X11 connection broke", err)


if __name__ == "__main__":
    unittest.main()
