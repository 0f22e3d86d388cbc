"""What the desktop may do to a running program: a failing handler, a window manager replaced, the X server gone."""

import os
import signal
import socket
import struct
import subprocess
import time
import unittest

from xdesktop import WINDOW_TITLE, XPROBE, DesktopTestCase, wait_until

FAULT_PROGRAM = os.environ.get("BIMZEL_FAULT_TEST", "")


class Faults(DesktopTestCase):
    def start_failing(self, fault):
        proc = subprocess.Popen([FAULT_PROGRAM], env=self.desktop.env(BIMZEL_FAULT=fault), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)
        self.desktop.procs.append(proc)
        self.addCleanup(self.end, proc)
        return proc

    def test_error_in_a_tick_is_shown_and_the_program_carries_on(self):
        d = self.desktop
        proc = self.start_failing("tick")
        boxes = wait_until(lambda: d.x(["xdotool", "search", "--onlyvisible", "--name", "^Error$"]).split(), 10,
                           message="the Error box")
        pictures = d.x(["xdotool", "search", "--onlyvisible", "--name", f"^{WINDOW_TITLE}$"]).split()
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

    def test_a_tick_that_keeps_failing_shows_one_box_at_a_time(self):
        # Every 50th tick fails: a box for each failure would soon stand beside the first.
        d = self.desktop
        proc = self.start_failing("tick:1000")

        def boxes():
            return [int(w) for w in d.x(["xdotool", "search", "--onlyvisible", "--name", "^Error$"]).split()]

        (box,) = wait_until(boxes, 10, message="the Error box")
        deadline = time.monotonic() + 2  # some 4 failures more
        while time.monotonic() < deadline:
            self.assertEqual(boxes(), [box])
        d.press_until(box, "Return", lambda: box not in boxes())
        wait_until(lambda: [b for b in boxes() if b != box], 10, message="the box of a later failure")
        self.assertIsNone(proc.poll())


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


class ManagerKilledDuringABurst(DesktopTestCase):
    def test_every_window_comes_up_and_is_taken_on_by_the_next_manager(self):
        # The maps it held die with it: every window must still come up, and be taken on by the next manager.
        d = self.desktop
        proc = d.run_program("/count", "200")
        self.addCleanup(self.end, proc)
        # Stopped once it is taking the burst on, it holds the maps of the rest when it dies.
        wait_until(lambda: d.windows(proc), 10, interval=0.01, message="the first windows")
        os.kill(d.wm_proc.pid, signal.SIGSTOP)
        time.sleep(1)  # for the rest of the burst to reach it
        d.wm_proc.kill()
        d.wm_proc.wait()
        d.wait_windows(proc, 200, timeout=30)
        d.start_wm("openbox")
        wait_until(lambda: len(d.client_list()) >= 200, 30, message="the new manager to take on every window")


class WindowsTakenAway(DesktopTestCase):
    """Other clients ending the program's windows: the program ends with its first window, however it went."""
    COMPOSITOR = False
    # What the program says when its windows' connection is ended: its own words, or, where the toolkit's
    # windows are used, the toolkit's.
    LOST = "bimzel: the X server closed the program's connection"

    def test_xkill_on_a_window_ends_the_program_with_one_line(self):
        d = self.desktop
        proc, windows = self.start("/count", "3", windows=3)
        spawned = next(w for w in windows if w != d.first_window(windows))
        d.x(["xkill", "-id", str(spawned)], check=True)
        self.assertEqual(proc.wait(5), 1)
        lines = proc.stderr.read().strip().splitlines()
        self.assertIn(self.LOST, lines[-1])
        if self.LOST.startswith("bimzel"):
            self.assertEqual(len(lines), 1, lines)

    def test_destroyed_windows_go_and_the_first_ends_the_program(self):
        d = self.desktop
        proc, windows = self.start("/count", "3", windows=3)
        first = d.first_window(windows)
        spawned = [w for w in windows if w != first]
        d.xdotool("windowclose", spawned[0])
        self.assertMoving(first)
        self.assertMoving(spawned[1])
        self.assertIsNone(proc.poll())
        for window in (spawned[1], first):
            d.xdotool("windowclose", window)
        self.assertEqual(proc.wait(5), 0)


class WindowsTakenAwayWithoutWindowManager(WindowsTakenAway):
    WM = None


class ToolkitWindowsTakenAway(WindowsTakenAway):
    # No 32-bit visual: the toolkit's windows are shown, on the toolkit's connection.
    SERVER_ARGS = ("-extension", "Composite")
    LOST = "The X11 connection broke"


class NoSessionBus(DesktopTestCase):
    def test_no_bus_daemon_outlives_the_program(self):
        # A desktop started without a session bus (startx, a bare X server): the bus library would start one for
        # the display on the program's first call, and leave it running.
        d = self.desktop
        proc, (window,) = self.start(env={"DBUS_SESSION_BUS_ADDRESS": None})
        d.xdotool("windowactivate", "--sync", window, "key", "alt+F4")
        self.assertEqual(proc.wait(10), 0)
        left = [name for name in d.processes() if name.startswith("dbus")]
        self.assertEqual(left, [], "started for the program and left running")
        self.assertEqual(proc.stderr.read(), "")


class FullServer(DesktopTestCase):
    SERVER_ARGS = ("-maxclients", "64")

    def bare_client(self):
        """A connection that completes the X handshake (this server asks for no authorisation); None once the
        server refuses it."""
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        sock.connect(f"/tmp/.X11-unix/X{self.desktop.display.lstrip(':')}")
        sock.sendall(struct.pack("<cxHHHH2x", b"l", 11, 0, 0, 0))
        if sock.recv(1) == b"\x01":
            return sock
        sock.close()
        return None

    def test_no_room_for_a_second_connection(self):
        # With room for one connection only, the moves go through the toolkit's: still every step, nothing lost.
        held = []
        self.addCleanup(lambda: [sock.close() for sock in held])
        while (sock := self.bare_client()) is not None:
            held.append(sock)
            self.assertLess(len(held), 64, "the server took more clients than it allows")
        held.pop().close()
        held.pop().close()
        # One place for the test's eyes, started first; the last for the program.
        probe = subprocess.Popen([XPROBE, "moves", "5"], env=self.desktop.env(), stdout=subprocess.PIPE, text=True)
        self.addCleanup(self.end, probe)
        time.sleep(0.5)
        proc = self.desktop.run_program("/count", "3")
        self.addCleanup(self.end, proc)
        time.sleep(2)
        self.assertIsNone(self.bare_client(), "the program left a place free")
        out, _ = probe.communicate(timeout=30)
        self.assertIsNone(proc.poll(), "the program ended")
        moves = sorted(int(line.split()[1]) for line in out.split("\n") if line.strip())
        self.assertEqual(len(moves), 3, out)
        # Seconds of motion at up to 100 steps a second. Moves whose answers never came would be given up one at
        # a time, far fewer.
        self.assertGreater(moves[0], 50, out)


if __name__ == "__main__":
    unittest.main()
