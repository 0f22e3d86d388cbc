"""A real X desktop for end-to-end tests: Xvfb, a window manager, a compositor, and the program under test.

Everything is observed the way a user's desktop sees it: windows through X11, pixels from a screenshot, input
through XTEST (xdotool).
"""

import functools
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = os.environ.get("BIMZEL", "bimzel")
XPROBE = os.environ.get("XPROBE", "xprobe")


TUNABLES_H = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "core", "Tunables.h")


def _tunable(name):
    """A number the program is tuned by, read from the one header that holds them all."""
    with open(TUNABLES_H) as f:
        return int(re.search(rf"\b{name} = (\d+);", f.read()).group(1))


def _tunable_text(name):
    """A text the program is tuned by, from the same header."""
    with open(TUNABLES_H) as f:
        return re.search(rf'\b{name}\[\] = "([^"]*)";', f.read()).group(1)


WINDOW_W, WINDOW_H = _tunable("WindowWidth"), _tunable("WindowHeight")
WINDOW_TITLE = _tunable_text("WindowTitle")


def sign(value):
    return (value > 0) - (value < 0)


def wait_until(predicate, timeout=5.0, interval=0.02, message="condition"):
    """Polls until predicate() returns something truthy, and returns it."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout}s waiting for {message}")
        time.sleep(interval)


class XDesktop:
    def __init__(self, width=800, height=600, wm="openbox", compositor=True, server_args=()):
        self.width, self.height = width, height
        self.wm, self.compositor = wm, compositor
        self.server_args = tuple(server_args)
        self.procs = []
        self.tmp = tempfile.mkdtemp(prefix="bimzel-e2e-")
        self.display = None

    # --- the desktop -------------------------------------------------------------------------------
    def start(self):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{self.width}x{self.height}x24",
             "+extension", "Composite", "-nolisten", "tcp", "-noreset", *self.server_args],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.xvfb = xvfb
        self.procs.append(xvfb)
        self.display = f":{number}"
        if self.wm:
            self.start_wm(self.wm)
        if self.compositor:
            self.start_compositor()
        return self

    def env(self, **extra):
        """The desktop's environment with extra settings; a setting of None leaves the variable out."""
        env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=self.tmp)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("QT_QPA_PLATFORM", None)
        env.update(extra)
        return {name: value for name, value in env.items() if value is not None}

    def spawn(self, argv, **kw):
        proc = subprocess.Popen(argv, env=self.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
        self.procs.append(proc)
        return proc

    def start_wm(self, wm="openbox"):
        self.wm_proc = self.spawn([wm] if wm == "openbox" else [wm, "--compositor=off"])
        wait_until(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.x(["xprop", "-root"]), 10,
                   message="the window manager")
        # openbox reloads its key bindings on the first key typed through XTEST, and may lose that key: type a
        # harmless one first, so that a test's Alt+F4 is never the first.
        self.x(["xdotool", "key", "Shift_L"])
        return self.wm_proc

    def start_xfwm4(self):
        """xfwm4 compositing itself. It reads its settings (the Alt+F4 binding among them) through xfconfd on a
        session bus: a private bus and xfconfd are started for it, and only it sees them."""
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=self.env(),
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.procs.append(bus)
        env = self.env(DBUS_SESSION_BUS_ADDRESS=bus.stdout.readline().strip())
        (xfconfd, *_) = glob.glob("/usr/lib/*/xfce4/xfconf/xfconfd")
        for argv in ([xfconfd], ["xfwm4", "--compositor=on"]):
            self.procs.append(subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        self.wm_proc, self.compositor_proc = self.procs[-1], None
        wait_until(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.x(["xprop", "-root"]), 10, message="xfwm4")
        wait_until(lambda: self.compositing(), 10, message="xfwm4's compositor")
        self.x(["xdotool", "key", "Shift_L"])  # as for openbox: the first key typed may be lost
        return self.wm_proc

    def start_compositor(self):
        self.compositor_proc = self.spawn(["picom", "--backend", "xrender"])
        wait_until(lambda: self.compositing(), 10, message="the compositor")

    def stop_compositor(self):
        self.stop(self.compositor_proc)
        wait_until(lambda: not self.compositing(), 10, message="the compositor to stop")

    def compositing(self):
        return subprocess.run([XPROBE, "compositor"], env=self.env(), capture_output=True).returncode == 0

    def stop(self, proc, timeout=5):
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(timeout)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()

    def close(self):
        for proc in reversed(self.procs):
            self.stop(proc)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def x(self, argv, check=False):
        result = subprocess.run(argv, env=self.env(), capture_output=True, text=True, timeout=20)
        if check and result.returncode != 0:
            raise AssertionError(f"{argv} failed: {result.stderr}")
        return result.stdout

    # --- the program ---------------------------------------------------------------------------------
    def run_program(self, *args, env=None):
        proc = subprocess.Popen([PROGRAM, *args], env=self.env(**(env or {})), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)
        self.procs.append(proc)
        return proc

    def windows(self, proc):
        """The program's viewable windows, oldest first."""
        out = self.x(["xdotool", "search", "--onlyvisible", "--pid", str(proc.pid)])
        return sorted(int(w) for w in out.split())

    def wait_windows(self, proc, count, timeout=10):
        return wait_until(lambda: (lambda ws: ws if len(ws) == count else None)(self.windows(proc)), timeout,
                          message=f"{count} windows")

    def geometry(self, window):
        """(x, y, width, height) of a window on the screen."""
        out = self.x(["xwininfo", "-id", str(window)])
        values = {}
        for key, pattern in (("x", r"Absolute upper-left X:\s+(-?\d+)"), ("y", r"Absolute upper-left Y:\s+(-?\d+)"),
                             ("w", r"Width:\s+(\d+)"), ("h", r"Height:\s+(\d+)")):
            match = re.search(pattern, out)
            if not match:
                return None
            values[key] = int(match.group(1))
        return values["x"], values["y"], values["w"], values["h"]

    def position(self, window):
        g = self.geometry(window)
        return (g[0], g[1]) if g else None

    def processes(self):
        """The names of this user's processes that run on this desktop ($DISPLAY), whoever started them."""
        names = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/environ", "rb") as f:
                    if f"DISPLAY={self.display}".encode() not in f.read().split(b"\0"):
                        continue
                with open(f"/proc/{pid}/comm") as f:
                    names.append(f.read().strip())
            except OSError:  # gone meanwhile, or another user's
                continue
        return names

    def prop(self, window, name):
        return self.x(["xprop", "-id", str(window), name])

    def window_behind(self):
        """An ordinary window over the whole screen that logs every press it receives; returns its X id and the
        path of its log."""
        log_path = os.path.join(self.tmp, "behind.log")
        with open(log_path, "w") as log:
            self.procs.append(subprocess.Popen(["xev", "-geometry", f"{self.width}x{self.height}+0+0", "-event",
                                                "button"], env=self.env(), stdout=log))
        (window,) = wait_until(lambda: self.x(["xdotool", "search", "--onlyvisible", "--name", "Event Tester"]).split(),
                               10, message="the window behind")
        return int(window), log_path

    def at_rest(self, windows, still=0.0, timeout=5, interval=0.05):
        """{window: (x, y, width, height)} once none of `windows` has changed over `still` seconds and two reads in a
        row: moves already sent may still be carried out after the program was stopped or a window pressed."""
        since = [None, time.monotonic()]

        def rested():
            now = time.monotonic()
            current = {w: self.geometry(w) for w in windows}
            if current != since[0] or None in current.values():
                since[:] = [current, now]
                return None
            return current if now - since[1] >= still else None

        return wait_until(rested, timeout, interval=interval, message="the windows to come to rest")

    def held_position(self, window):
        """Where a pressed window comes to rest: the same position over at least 200 ms, twenty ticks, so that a
        program slowed by a loaded machine is not taken for one at rest."""
        return self.at_rest([window], 0.2)[window][:2]

    def heading_after(self, window, origin, distance=20, timeout=3):
        """The heading once the window is `distance` away from `origin` on both axes: far enough that a move
        already on its way to the X server before a turn cannot be mistaken for the heading."""

        def away():
            p = self.position(window)
            return p if p and min(abs(p[0] - origin[0]), abs(p[1] - origin[1])) >= distance else None

        p = wait_until(away, timeout, interval=0.01, message=f"the window to move {distance} from {origin}")
        return sign(p[0] - origin[0]), sign(p[1] - origin[1])

    def press_until(self, window, key, done, timeout=20, patience=2):
        """Activates `window` and types `key` again and again until done(), as a user would when a press went
        nowhere: a window manager's focus hand-over, and with it the key, may come late on a busy machine."""

        def attempt():
            if not done():
                self.x(["xdotool", "windowactivate", "--sync", str(window)])
                if self.active_window() == window:
                    self.xdotool("key", key)
                end = time.monotonic() + patience
                while not done() and time.monotonic() < end:
                    time.sleep(0.05)
            return done()

        return wait_until(attempt, timeout, interval=0.1, message=f"{key} on window {window:#x} to take effect")

    def press_until_ended(self, proc, window, key, timeout=20):
        """Types `key` on `window` until the program ends; returns its exit code."""
        self.press_until(window, key, lambda: proc.poll() is not None, timeout)
        return proc.returncode

    def client_list(self, stacking=False):
        """The window manager's managed windows, oldest first, or bottom to top with stacking."""
        name = "_NET_CLIENT_LIST_STACKING" if stacking else "_NET_CLIENT_LIST"
        out = self.x(["xprop", "-root", name]).split("#")[-1]
        return [int(w, 16) for w in out.replace(",", " ").split()]

    def skips_taskbar(self, window):
        return "_NET_WM_STATE_SKIP_TASKBAR" in self.prop(window, "_NET_WM_STATE")

    def first_window(self, windows):
        """The program's first window: the only one with a taskbar entry (with /count it is not the oldest)."""
        (first,) = [w for w in windows if not self.skips_taskbar(w)]
        return first

    def active_window(self):
        out = self.x(["xdotool", "getactivewindow"]).strip()
        return int(out) if out.isdigit() else None

    def track(self, window, seconds):
        """Positions of a window sampled for a while: [(time, x, y)]."""
        samples = []
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            pos = self.position(window)
            if pos:
                samples.append((time.monotonic(), *pos))
            time.sleep(0.03)
        return samples

    def frozen(self, proc):
        """Stops the program for the moment of a screenshot, so that it shows one instant."""
        desktop = self

        class Frozen:
            def __enter__(self):
                os.kill(proc.pid, signal.SIGSTOP)
                return desktop

            def __exit__(self, *exc):
                os.kill(proc.pid, signal.SIGCONT)

        return Frozen()

    def screenshot(self):
        """The root window as (width, height, RGB bytes)."""
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=self.env(),
                              capture_output=True, timeout=20, check=True).stdout
        return Screenshot(self.width, self.height, data)

    # --- input ----------------------------------------------------------------------------------------
    def xdotool(self, *args):
        return self.x(["xdotool", *map(str, args)], check=True)


class WaylandSession:
    """A Wayland compositor with no X server beside it (weston, headless, no Xwayland), as a sandbox or a session
    without Xwayland has."""

    SOCKET = "bimzel-test"

    def __init__(self):
        self.runtime = tempfile.mkdtemp(prefix="bimzel-wayland-")

    def start(self):
        self.proc = subprocess.Popen(
            ["weston", "--no-config", "--backend=headless-backend.so", f"--socket={self.SOCKET}"],
            env=dict(os.environ, XDG_RUNTIME_DIR=self.runtime), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: os.path.exists(os.path.join(self.runtime, self.SOCKET)), 10, message="the compositor")
        return self

    def env(self):
        return {"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": self.SOCKET}

    def close(self):
        if hasattr(self, "proc"):
            self.proc.terminate()
            self.proc.wait(5)
        shutil.rmtree(self.runtime, ignore_errors=True)


class Screenshot:
    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])


class DesktopTestCase(unittest.TestCase):
    """One fresh desktop per test; the size and the window manager are class settings."""
    SCREEN = (800, 600)
    WM = "openbox"
    COMPOSITOR = True
    SERVER_ARGS = ()

    def setUp(self):
        self.desktop = XDesktop(*self.SCREEN, wm=self.WM, compositor=self.COMPOSITOR, server_args=self.SERVER_ARGS)
        # Before it starts: a desktop that fails half-way must not leave its server and manager running.
        self.addCleanup(self.desktop.close)
        self.desktop.start()

    def start(self, *args, windows=1, env=None):
        proc = self.desktop.run_program(*args, env=env)
        self.addCleanup(self.end, proc)
        ws = self.desktop.wait_windows(proc, windows)
        return proc, ws

    def end(self, proc):
        if proc.poll() is None:
            proc.kill()
        proc.communicate()

    def drawn_shot(self, proc, window, solid, scale=1.0):
        """Waits until the window shows its picture; returns its position, the screenshot and the desktop colour."""
        d = self.desktop

        def attempt():
            with d.frozen(proc):
                x, y, _, _ = d.geometry(window)
                shot = d.screenshot()
            # The desktop's own colour, from a corner the window is not over.
            ground = shot.pixel(*((0, 0) if x > 20 * scale or y > 20 * scale else (d.width - 1, d.height - 1)))
            covered = [(px, py) for px, py in solid[:: max(1, len(solid) // 40)]
                       if 0 <= x + px < d.width and 0 <= y + py < d.height]
            drawn = [p for p in covered if shot.pixel(x + p[0], y + p[1]) != ground]
            return (x, y, shot, ground) if len(drawn) > 0.9 * len(covered) else None

        return wait_until(attempt, 5, interval=0.1, message="the picture on the screen")

    def assertMoving(self, window, seconds=0.5):
        before = self.desktop.position(window)
        wait_until(lambda: self.desktop.position(window) != before, seconds * 4, message="the window to move")

    # --- checks shared by the desktops a window is shown on --------------------------------------------------
    def assertFramelessAboveAnOrdinaryWindow(self, window):
        d = self.desktop
        self.assertEqual(d.x(["xdotool", "getwindowname", str(window)]).strip(), WINDOW_TITLE)
        self.assertEqual(d.geometry(window)[2:], (WINDOW_W, WINDOW_H))
        self.assertIn("_NET_WM_STATE_ABOVE", d.prop(window, "_NET_WM_STATE"))
        self.assertIn("0, 0, 0, 0", d.prop(window, "_NET_FRAME_EXTENTS"))
        other = d.spawn(["xterm", "-geometry", "100x40+0+0"])
        (xterm,) = wait_until(lambda: d.x(["xdotool", "search", "--onlyvisible", "--pid", str(other.pid)]).split(),
                              10, message="the ordinary window")
        order = d.client_list(stacking=True)
        self.assertGreater(order.index(window), order.index(int(xterm)), "the picture window is below the terminal")

    def assertDiagonalStepsTurningAtTheEdges(self, window, seconds=4.0):
        samples = self.desktop.track(window, seconds)
        xs = [s[1] for s in samples]
        ys = [s[2] for s in samples]
        start = samples[0]
        for _, x, y in samples:
            # Every step is 5 on each axis, so the offsets from the start stay multiples of 5 on both axes.
            self.assertEqual((x - start[1]) % 5, 0)
            self.assertEqual((y - start[2]) % 5, 0)
        for axis, values, limit in (("x", xs, self.desktop.width - WINDOW_W), ("y", ys, self.desktop.height - WINDOW_H)):
            steps = [b - a for a, b in zip(values, values[1:]) if b != a]
            self.assertTrue(any(s > 0 for s in steps) and any(s < 0 for s in steps), f"no turn on {axis}")
            self.assertGreaterEqual(min(values), -5)
            self.assertLessEqual(max(values), limit + 5)
        # A loose bound on the pace: about 100 steps a second, 5 units each.
        moved = sum(abs(b - a) for a, b in zip(xs, xs[1:]))
        elapsed = samples[-1][0] - samples[0][0]
        self.assertGreater(moved / elapsed, 150)
        self.assertLess(moved / elapsed, 1500)

    def assertPressesPassOnlyThroughClearPixels(self, start):
        """Starts the program with start() over a window that logs presses; a press on a clear pixel of the picture
        reaches that window, one on a faint pixel does not."""
        alpha = PictureAlpha()
        clear = alpha.find(lambda a: a == 0)
        faint = alpha.find(lambda a: 0 < a < 128, margin=0)
        self.assertTrue(faint, "the picture has no faint pixels")
        d = self.desktop
        behind, log_path = d.window_behind()
        proc, (window,) = start()

        def read_behind():
            with open(log_path) as log:
                return log.read().count("ButtonPress")

        self.drawn_shot(proc, window, alpha.find(lambda a: a == 255))
        bx, by, bw, bh = d.geometry(behind)
        with d.frozen(proc):
            x, y, _, _ = d.geometry(window)
            # Over the client area of the window behind, not its title bar or the bare desktop.
            inside = [(px, py) for px, py in clear
                      if bx + 5 <= x + px < bx + bw - 5 and by + 5 <= y + py < by + bh - 5]
            px, py = inside[len(inside) // 2]
            d.xdotool("mousemove", x + px, y + py, "click", 1)
            wait_until(lambda: read_behind() >= 1, 5, message="the press behind the clear pixel")
            fx, fy = faint[len(faint) // 2]
            d.xdotool("mousemove", x + fx, y + fy, "click", 1)
            time.sleep(0.3)  # nothing is expected to arrive; give it the chance to
            self.assertEqual(read_behind(), 1, "a press on a faint pixel went through the window")


@functools.cache
def picture_points(opaque):
    """Window pixels well inside the picture's opaque or clear parts."""
    return PictureAlpha().find((lambda a: a == 255) if opaque else (lambda a: a == 0))


class Spot:
    """Where the window stood when an action hit it, and its heading then (when measured)."""

    def __init__(self, window_at, heading):
        self.window_at, self.heading = window_at, heading


class Aiming:
    """Presses that land where intended on a moving window, for a test case with self.desktop."""
    last_press = None

    def program_windows(self, proc):
        return self.desktop.windows(proc)

    def act_on(self, proc, window, *action, points=None, heading=False, margin=40, wanted=None, on_freeze=None):
        """Freezes the program, points at a spot of `window` that no other window covers, and runs the xdotool
        `action` there, so that a moving window is hit where intended.

        With heading, the window must be at least `margin` from every edge and its heading is measured first
        from two positions with no turn between them (both axes move by the same amount); with `wanted`, only a
        heading it accepts will do. `on_freeze` runs as soon as the program stands still."""
        d = self.desktop
        points = picture_points(True) if points is None else points

        def attempt():
            windows = self.program_windows(proc)
            before = d.position(window) if heading else None
            if heading:
                time.sleep(0.04)  # a few ticks between the two samples
            with d.frozen(proc):
                if on_freeze:
                    on_freeze()
                # Briefly: a long stop looks to the program like moves lost on their way.
                rects = d.at_rest(windows, timeout=3, interval=0.02)
                x, y, w, h = rects[window]
                seen = None
                if heading:
                    dx, dy = x - before[0], y - before[1]
                    inside = margin <= x <= d.width - w - margin and margin <= y <= d.height - h - margin
                    if dx == 0 or abs(dx) != abs(dy) or not inside:
                        return None
                    seen = (sign(dx), sign(dy))
                    if wanted and not wanted(seen):
                        return None
                others = [r for other, r in rects.items() if other != window]
                free = [(x + px, y + py) for px, py in points
                        if 0 <= x + px < d.width and 0 <= y + py < d.height
                        and not any(ox <= x + px < ox + ow and oy <= y + py < oy + oh for ox, oy, ow, oh in others)
                        # Not where the last press was: it would pair with this one into a double-click.
                        and not (self.last_press and abs(x + px - self.last_press[0]) <= 10
                                 and abs(y + py - self.last_press[1]) <= 10)]
                if not free:
                    return None
                sx, sy = free[len(free) // 2]
                d.xdotool("mousemove", sx, sy, *action)
                self.last_press = (sx, sy)
                return Spot((x, y), seen)

        return wait_until(attempt, 20, interval=0.05,
                          message="a spot to aim at" + (" and a heading" if heading else ""))

    def heading_after(self, window, origin, distance=20, timeout=3):
        return self.desktop.heading_after(window, origin, distance, timeout)


class PictureAlpha:
    """The picture's opacity as the window shows it: fitted to the window's width and centred, in device pixels
    (as wide as the window, with the rows its height leaves over split above and below)."""

    def __init__(self, path=os.environ.get("BIMZEL_PICTURE", ""), scale=1.0):
        fitted = WINDOW_W * 1737 / 2074  # the picture's own height for its width
        self.width, self.height = round(WINDOW_W * scale), round(fitted * scale)
        self.top = int((WINDOW_H - fitted) / 2 * scale)
        self.window_w, self.window_h = round(WINDOW_W * scale), round(WINDOW_H * scale)
        self.alpha = subprocess.run(
            ["convert", path, "-resize", f"{self.width}x{self.height}!", "-alpha", "extract", "-depth", "8",
             "gray:-"], capture_output=True, check=True).stdout

    def at(self, x, y):
        """Alpha at a window pixel; 0 outside the picture."""
        y -= self.top
        if not (0 <= x < self.width and 0 <= y < self.height):
            return 0
        return self.alpha[y * self.width + x]

    def find(self, accept, margin=2):
        """Window pixels whose whole neighbourhood satisfies accept(alpha), so that a slightly different scaler
        agrees about them."""
        found = []
        for y in range(margin, self.window_h - margin):
            for x in range(margin, self.window_w - margin):
                if all(accept(self.at(x + dx, y + dy)) for dx in range(-margin, margin + 1)
                       for dy in range(-margin, margin + 1)):
                    found.append((x, y))
        return found


def serve(argv):
    """For the shell scripts (the bench, tools/screenshot.sh): starts a desktop, prints one line
    `DISPLAY XVFB WM COMP` (process ids; COMP is - where the window manager composites itself) and keeps the
    desktop until terminated.

        xdesktop.py [--screen 1920x1080] [--wm openbox|xfwm4]"""
    import argparse
    parser = argparse.ArgumentParser(prog="xdesktop.py")
    parser.add_argument("--screen", default="800x600")
    parser.add_argument("--wm", choices=("openbox", "xfwm4"), default="openbox")
    args = parser.parse_args(argv)
    width, height = map(int, args.screen.split("x"))
    openbox = args.wm == "openbox"
    desktop = XDesktop(width, height, wm="openbox" if openbox else None, compositor=openbox)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        desktop.start()
        if not openbox:
            desktop.start_xfwm4()
        comp = desktop.compositor_proc.pid if desktop.compositor_proc else "-"
        print(desktop.display, desktop.xvfb.pid, desktop.wm_proc.pid, comp, flush=True)
        while True:
            signal.pause()
    finally:
        desktop.close()


if __name__ == "__main__":
    serve(sys.argv[1:])
