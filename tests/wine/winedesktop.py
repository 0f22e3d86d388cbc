"""The Windows program under Wine on a real X desktop (the end-to-end tests' Xvfb, openbox and picom).

Each test class boots a Wine prefix of its own in a temporary folder; only Wine's own processes are given it, never
the window manager or the X tools. Each test ends by stopping that prefix's wineserver, which ends everything the
test started in it.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from xdesktop import WINDOW_TITLE, XDesktop, wait_until  # noqa: E402

EXE = os.environ.get("BIMZEL_EXE", "bimzel.exe")
# Built beside it: the same program with a switch that makes a handler fail on demand.
FAULT_EXE = os.environ.get("BIMZEL_FAULT_EXE", os.path.join(os.path.dirname(EXE), "bimzel-fault-test.exe"))


class WinePrefix:
    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="bimzel-wine-")
        # No display while booting: nothing to show, and no X server to outlive.
        quiet = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        try:
            subprocess.run(["wineboot", "-i"], env=self.env(quiet), capture_output=True, check=True, timeout=180)
        except BaseException:
            self.close()
            raise
        self.stop()

    def env(self, base):
        return dict(base, WINEPREFIX=self.path, WINEDLLOVERRIDES="mscoree,mshtml=", WINEDEBUG="-all")

    def stop(self):
        """Ends this prefix's wineserver and every process in it, and waits until it is gone."""
        env = self.env(os.environ)
        subprocess.run(["wineserver", "-k"], env=env, capture_output=True, timeout=60)
        subprocess.run(["wineserver", "-w"], env=env, capture_output=True, timeout=60)

    def close(self):
        self.stop()
        shutil.rmtree(self.path, ignore_errors=True)


class WineTestCase(unittest.TestCase):
    SCREEN = (800, 600)

    @classmethod
    def setUpClass(cls):
        cls.prefix = WinePrefix()
        cls.addClassCleanup(cls.prefix.close)

    def setUp(self):
        self.desktop = XDesktop(*self.SCREEN).start()
        self.addCleanup(self.desktop.close)
        # Cleanups run last first: Wine's processes end while their X server is still there.
        self.addCleanup(self.prefix.stop)

    def wine(self, *argv):
        """Runs a Wine tool (reg, say) in the test's prefix."""
        return subprocess.run(["wine", *argv], env=self.prefix.env(self.desktop.env()), capture_output=True,
                              text=True, check=True, timeout=60)

    def set_dpi(self, value):
        self.wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                  str(value), "/f")

    def launch(self, *args, exe=EXE, env=None):
        """Starts the program with its stderr in a file (self.stderr() reads it); the process is wine's."""
        self.log = os.path.join(self.desktop.tmp, "program.log")
        with open(self.log, "w") as out:
            proc = subprocess.Popen(["wine", exe, *args], env=self.prefix.env(self.desktop.env(**(env or {}))),
                                    stdout=subprocess.DEVNULL, stderr=out)
        self.addCleanup(self.end, proc)
        return proc

    def stderr(self):
        with open(self.log, encoding="utf-8", errors="replace") as log:
            return log.read()

    def start(self, *args, **kw):
        """Starts the program and waits for its one window."""
        proc = self.launch(*args, **kw)
        (window,) = self.wait_windows(1)
        return proc, window

    def close_with_alt_f4(self, proc, window, timeout=30):
        """Alt+F4 on the window until the program ends; returns the exit code."""
        return self.desktop.press_until_ended(proc, window, "alt+F4", timeout)

    def wait_windows(self, count, timeout=20):
        """Waits until exactly `count` picture windows are viewable; windows are found by name."""
        return wait_until(lambda: (lambda ws: ws if len(ws) == count else None)(self.windows()), timeout,
                          message=f"{count} picture windows")

    def windows(self):
        out = self.desktop.x(["xdotool", "search", "--onlyvisible", "--name", f"^{WINDOW_TITLE}$"])
        return sorted(int(w) for w in out.split())

    def end(self, proc):
        if proc.poll() is None:
            proc.kill()
        proc.wait()
