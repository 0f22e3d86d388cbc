"""The desktops users run, started headless for the desktops suite: each with its X display (Xvfb, or the Xwayland of
a Wayland compositor), its session bus, a pointer that goes where a user's would, and screenshots of what the
compositor shows.

Input goes through the compositor's own way: XTEST on X11; on Wayland, KWin's fake input protocol or mutter's
RemoteDesktop D-Bus interface, since XTEST through Xwayland never asks the compositor which surface is under the
pointer. Pixels come from the compositor: the root window on X11, KWin's ScreenShot2, mutter's ScreenCast.
"""

import glob
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from xdesktop import WINDOW_H, WINDOW_W, XPROBE, PictureAlpha, Screenshot, XDesktop, wait_until  # noqa: E402

import dbus  # noqa: E402
from dbus.mainloop.glib import DBusGMainLoop  # noqa: E402
from gi.repository import GLib  # noqa: E402

BUTTON_CODES = {1: 0x110, 2: 0x112, 3: 0x111}  # evdev's BTN_LEFT, BTN_MIDDLE, BTN_RIGHT


class Picture(PictureAlpha):
    """The picture as the window shows it at scale 1, with its colours."""

    def __init__(self):
        super().__init__()
        self.rgb = subprocess.run(["convert", os.environ.get("BIMZEL_PICTURE", ""), "-resize",
                                   f"{self.width}x{self.height}!", "-alpha", "off", "-depth", "8", "rgb:-"],
                                  capture_output=True, check=True).stdout

    def colour(self, x, y):
        i = ((y - self.top) * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])


def speeds(desktop, proc, seconds):
    """Speed per axis of the program's windows beside that of a plain mover (xprobe mover) over the same seconds:
    ({top-level window: (units/s, least x, most x, least y, most y)}, the mover's units/s)."""
    env = desktop.env()
    mover = subprocess.Popen([XPROBE, "mover", str(seconds + 2), str(WINDOW_W), str(WINDOW_H)], env=env,
                             stdout=subprocess.PIPE, text=True)
    try:
        if not mover.stdout.readline().startswith("0x"):
            raise AssertionError("the mover's window did not show")
        probes = [subprocess.Popen([XPROBE, "motion", str(seconds), f"pid={pid}"], env=env, stdout=subprocess.PIPE,
                                   text=True) for pid in (proc.pid, mover.pid)]
        found = []
        for probe in probes:
            out, _ = probe.communicate(timeout=seconds + 30)
            rows = {}
            for line in out.splitlines():
                fields = line.split()
                rows[fields[0]] = ((float(fields[3]) + float(fields[4])) / 2 / seconds, *map(int, fields[6:10]))
            found.append(rows)
        mover.wait(10)
    finally:
        desktop.stop(mover)
        mover.stdout.close()
    (mover_speed,) = [row[0] for row in found[1].values()]
    return found[0], mover_speed


# --- pointers: one per way of injecting input --------------------------------------------------------------------

class Pointer:
    """A user's mouse; buttons 1 (left), 2 (middle), 3 (right)."""

    def __init__(self, desktop):
        self.desktop = desktop

    def settle(self, x, y):
        """Waits until the X server has the pointer where the compositor was told to put it: a compositor picks the
        surface a press goes to in its own time, and a press sent before the motion is through lands elsewhere.
        Over a native Wayland window the X server never learns where the pointer is: after a second, on."""
        try:
            wait_until(lambda: f"x:{round(x)} y:{round(y)} " in self.desktop.x(["xdotool", "getmouselocation"]), 1,
                       interval=0.01)
        except AssertionError:
            pass

    def click(self, button, count=1, delay=0.06):
        for i in range(count):
            if i:
                time.sleep(delay)
            self.down(button)
            self.up(button)

    def close(self):
        pass


class XTestPointer(Pointer):
    def move_to(self, x, y):
        self.desktop.xdotool("mousemove", x, y)

    def move_by(self, dx, dy):
        self.desktop.xdotool("mousemove_relative", "--", dx, dy)

    def down(self, button):
        self.desktop.xdotool("mousedown", button)

    def up(self, button):
        self.desktop.xdotool("mouseup", button)


class KWinFakePointer(Pointer):
    """KWin's org_kde_kwin_fake_input, spoken on the Wayland socket directly: the protocol is four requests."""

    def __init__(self, desktop, path):
        super().__init__(desktop)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id, self.buffer = 2, b""
        registry = self.new_id()
        self.send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry
        found = {}

        def on_global(obj, opcode, body):
            if obj == registry and opcode == 0:
                name, length = struct.unpack_from("<II", body)
                found[body[8:8 + length - 1].decode()] = name

        self.roundtrip(on_global)
        if "org_kde_kwin_fake_input" not in found:
            raise RuntimeError("KWin offers no fake input to this client")
        self.fake = self.new_id()
        self.send(registry, 0, struct.pack("<I", found["org_kde_kwin_fake_input"]) +
                  self.string("org_kde_kwin_fake_input") + struct.pack("<II", 4, self.fake))  # wl_registry.bind
        self.send(self.fake, 0, self.string("bimzel tests") + self.string("the desktops suite"))  # authenticate
        self.roundtrip()
        self.x = self.y = 0

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    @staticmethod
    def string(text):
        data = text.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

    def send(self, obj, opcode, payload=b""):
        self.sock.sendall(struct.pack("<II", obj, (8 + len(payload)) << 16 | opcode) + payload)

    def roundtrip(self, on_event=lambda *event: None):
        """Waits until KWin has handled every request so far (wl_display.sync)."""
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))
        while True:
            while len(self.buffer) >= 8:
                obj, word = struct.unpack_from("<II", self.buffer)
                size = word >> 16
                if len(self.buffer) < size:
                    break
                body, self.buffer = self.buffer[8:size], self.buffer[size:]
                if obj == 1 and word & 0xFFFF == 0:
                    raise RuntimeError(f"Wayland error: {body!r}")
                if obj == callback:
                    return
                on_event(obj, word & 0xFFFF, body)
            data = self.sock.recv(65536)
            if not data:
                raise RuntimeError("KWin closed the connection")
            self.buffer += data

    def move_to(self, x, y):
        self.x, self.y = x, y
        self.send(self.fake, 9, struct.pack("<ii", int(x * 256), int(y * 256)))  # pointer_motion_absolute
        self.roundtrip()
        self.settle(x, y)

    def move_by(self, dx, dy):
        self.move_to(self.x + dx, self.y + dy)

    def button(self, button, pressed):
        self.send(self.fake, 2, struct.pack("<II", BUTTON_CODES[button], int(pressed)))
        self.roundtrip()

    def down(self, button):
        self.button(button, True)

    def up(self, button):
        self.button(button, False)

    def close(self):
        self.sock.close()


class MutterRemotePointer(Pointer):
    """mutter's org.gnome.Mutter.RemoteDesktop: relative motion only, so an absolute move first pushes the pointer
    into the top-left corner (there is no acceleration: relative moves from there land exactly)."""

    NAME = "org.gnome.Mutter.RemoteDesktop"

    def __init__(self, desktop, bus):
        super().__init__(desktop)
        remote = dbus.Interface(bus.get_object(self.NAME, "/org/gnome/Mutter/RemoteDesktop"), self.NAME)
        self.session = dbus.Interface(bus.get_object(self.NAME, remote.CreateSession()), self.NAME + ".Session")
        self.session.Start()

    def move_by(self, dx, dy, settle=True):
        self.session.NotifyPointerMotionRelative(dbus.Double(dx), dbus.Double(dy))
        if settle:
            self.x = min(max(self.x + dx, 0), self.desktop.width - 1)
            self.y = min(max(self.y + dy, 0), self.desktop.height - 1)
            self.settle(self.x, self.y)

    def move_to(self, x, y):
        self.move_by(-10000, -10000, settle=False)
        self.x = self.y = 0
        self.move_by(x, y)

    def down(self, button):
        self.session.NotifyPointerButton(dbus.Int32(BUTTON_CODES[button]), True)

    def up(self, button):
        self.session.NotifyPointerButton(dbus.Int32(BUTTON_CODES[button]), False)

    def close(self):
        try:
            self.session.Stop()
        except dbus.DBusException:
            pass


# --- the desktops ------------------------------------------------------------------------------------------------

class Desktop(XDesktop):
    """A desktop on its own session bus. Subclasses say how it starts, how input reaches it, how its pixels are
    read. Every process it leaves is ended by its id on close: those it started, and those its bus or its
    compositor started for it (they carry its runtime directory in their environment)."""

    NAME = ""
    WAYLAND = False  # whether native Wayland clients can open windows on it

    def __init__(self, width=800, height=600):
        super().__init__(width, height, wm=None, compositor=False)
        self.session = {}
        self.bus = None
        self.pointer = None

    def env(self, **extra):
        return super().env(**{**self.session, **extra})

    def start_bus(self):
        """A session bus of the desktop's own."""
        read_fd, write_fd = os.pipe()
        self.spawn(["dbus-daemon", "--session", "--nofork", f"--print-address={write_fd}"], pass_fds=[write_fd])
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            address = pipe.readline().strip()
        if not address:
            raise RuntimeError("the session bus did not start")
        self.session["DBUS_SESSION_BUS_ADDRESS"] = address

    def connect_bus(self):
        self.bus = dbus.bus.BusConnection(self.session["DBUS_SESSION_BUS_ADDRESS"], mainloop=DBusGMainLoop())
        return self.bus

    def start_on_xvfb(self):
        super().start()
        self.session["DISPLAY"] = self.display
        self.start_bus()

    def managed(self):
        """Whether a window manager runs on the display."""
        return "window id" in self.x(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])

    def top_level(self, window):
        """The child of the root window that holds `window` (its frame, or the window itself)."""
        while True:
            tree = self.x(["xwininfo", "-children", "-id", str(window)])
            parent = re.search(r"Parent window id: (0x[0-9a-f]+)(.*)", tree)
            if not parent or "(the root window)" in parent.group(2):
                return window
            window = int(parent.group(1), 16)

    def stacked_above(self, window, other):
        """Whether the X server stacks `window` above `other`."""
        # xwininfo lists the root's children from the top down.
        order = [int(line.split()[0], 16) for line in self.x(["xwininfo", "-root", "-children"]).splitlines()
                 if line.strip().startswith("0x")]
        top, below = self.top_level(window), self.top_level(other)
        return top in order and below in order and order.index(top) < order.index(below)

    def wait_managed(self, timeout=30, composited=True):
        wait_until(self.managed, timeout, interval=0.05, message=f"{self.NAME} to manage windows")
        if composited:
            wait_until(self.compositing, timeout, interval=0.05, message=f"{self.NAME} to composite")

    def close(self):
        if self.pointer:
            self.pointer.close()
        if self.bus:
            self.bus.close()
        for proc in reversed(self.procs):
            self.stop(proc)
        self.end_leftovers()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def end_leftovers(self):
        """Ends the processes started on the desktop's behalf that outlived it (a bus's services, a compositor's
        helpers): those whose environment names its runtime directory."""
        mark = f"XDG_RUNTIME_DIR={self.tmp}".encode()
        for sig in (signal.SIGTERM, signal.SIGKILL):
            pids = []
            for path in glob.glob("/proc/[0-9]*/environ"):
                try:
                    with open(path, "rb") as f:
                        if mark in f.read().split(b"\0"):
                            pids.append(int(path.split("/")[2]))
                except OSError:
                    continue
            pids = [pid for pid in pids if pid != os.getpid()]
            if not pids:
                return
            for pid in pids:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            deadline = time.monotonic() + 3
            while time.monotonic() < deadline and any(os.path.exists(f"/proc/{pid}/environ") for pid in pids):
                for pid in pids:
                    try:
                        os.waitpid(pid, os.WNOHANG)
                    except ChildProcessError:
                        pass
                time.sleep(0.05)

    def screenshot(self):
        """What a user sees: the X root window, which on X11 holds what the compositor drew; taken once two in a row
        agree, since a compositor may still be painting the last moves."""
        shots = [super().screenshot()]

        def settled():
            shots.append(super(Desktop, self).screenshot())
            return shots[-1] if shots[-1].data == shots[-2].data else None

        return wait_until(settled, 10, interval=0.25, message="the screen to stand still")

    def native_window(self, log_path):
        """A native Wayland window over the whole screen that logs each button it receives; its process."""
        raise NotImplementedError


class OpenboxPicom(Desktop):
    NAME = "openbox+picom"

    def start(self):
        self.start_on_xvfb()
        self.start_wm("openbox")
        self.start_compositor()
        self.pointer = XTestPointer(self)
        return self


class GnomeX11(Desktop):
    NAME = "GNOME X11"

    def start(self):
        self.start_on_xvfb()
        self.wm_proc = self.spawn(["mutter", "--x11", "--replace"])
        self.wait_managed()
        self.pointer = XTestPointer(self)
        return self


class KdeX11(Desktop):
    NAME = "KDE X11"

    def start(self):
        self.start_on_xvfb()
        self.wm_proc = self.spawn(["kwin_x11", "--replace"])
        self.wait_managed(60)
        self.pointer = XTestPointer(self)
        return self


class Xfce(Desktop):
    NAME = "Xfce"

    def start(self):
        self.start_on_xvfb()
        self.wm_proc = self.spawn(["xfwm4", "--compositor=on"])
        self.wait_managed()
        self.pointer = XTestPointer(self)
        return self


class I3(Desktop):
    NAME = "i3"

    def start(self):
        self.start_on_xvfb()
        config = os.path.join(self.tmp, "i3.config")
        with open(config, "w") as f:
            # The ordinary windows of the checks float, as a user's dialogs and tools do: tiled ones lie below
            # every floating window anyway. So does the speed's reference, as the picture windows do.
            f.write('# i3 config file (v4)\nfor_window [title="Event Tester"] floating enable\n'
                    'for_window [title="xprobe mover"] floating enable\n')
        self.wm_proc = self.spawn(["i3", "-c", config])
        self.wait_managed(composited=False)
        self.pointer = XTestPointer(self)
        return self


class WaylandDesktop(Desktop):
    WAYLAND = True
    SOCKET = "wayland-bimzel"

    def native_window(self, log_path):
        with open(log_path, "w") as log:
            # Line-buffered, so that each press is in the log as it comes.
            proc = subprocess.Popen(["stdbuf", "-oL", "weston-eventdemo", "--no-border", "--log-button",
                                     "-w", str(self.width), "-h", str(self.height), "--title=behind"],
                                    env=self.env(), stdout=log, stderr=subprocess.DEVNULL)
        self.procs.append(proc)
        return proc


    def compositor_env(self, **extra):
        """The environment of the compositor and its helpers: the desktop's runtime directory and bus, no display."""
        env = dict(os.environ, XDG_RUNTIME_DIR=self.tmp,
                   DBUS_SESSION_BUS_ADDRESS=self.session["DBUS_SESSION_BUS_ADDRESS"])
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM"):
            env.pop(name, None)
        env.update(extra)
        return env


class GnomeWayland(WaylandDesktop):
    NAME = "GNOME Wayland"

    def start(self):
        self.session["XDG_RUNTIME_DIR"] = self.tmp
        self.start_bus()
        log_path = os.path.join(self.tmp, "mutter.log")
        with open(log_path, "w") as log:
            # RUNNING_UNDER_GDM only makes mutter look for a free X display from :1024 up, clear of the others.
            self.wm_proc = subprocess.Popen(
                ["mutter", "--wayland", "--headless", "--virtual-monitor", f"{self.width}x{self.height}",
                 f"--wayland-display={self.SOCKET}"],
                env=self.compositor_env(RUNNING_UNDER_GDM="1"), stdout=log, stderr=subprocess.STDOUT)
        self.procs.append(self.wm_proc)

        def display():
            with open(log_path) as f:
                match = re.search(r"Using public X11 display (:\d+)", f.read())
            if self.wm_proc.poll() is not None:
                raise RuntimeError(f"mutter ended: {open(log_path).read()}")
            return match and match.group(1)

        self.display = wait_until(display, 30, interval=0.05, message="mutter's X display")
        self.session.update(DISPLAY=self.display, WAYLAND_DISPLAY=self.SOCKET,
                            XAUTHORITY=wait_until(lambda: glob.glob(os.path.join(self.tmp, ".mutter-Xwaylandauth.*")),
                                                  10, message="Xwayland's authority file")[0])
        self.wait_managed(composited=False)
        self.pointer = MutterRemotePointer(self, self.connect_bus())
        # The screen cast needs PipeWire and its session manager in the session.
        self.spawn(["pipewire"])
        self.spawn(["wireplumber"])
        return self

    def screenshot(self):
        return wait_until(self.screen_cast, 60, interval=0.1, message="a frame of the screen as it stands")

    def screen_cast(self):
        """The monitor through mutter's ScreenCast and PipeWire, or None while the frames still change. mutter sends a
        frame only when the screen changes, so the pointer (drawn into the frames) stirs in the corner furthest
        from the picture windows until enough have come."""
        name = "org.gnome.Mutter.ScreenCast"
        cast = dbus.Interface(self.bus.get_object(name, "/org/gnome/Mutter/ScreenCast"), name)
        session = dbus.Interface(self.bus.get_object(name, cast.CreateSession(dbus.Dictionary({}, signature="sv"))),
                                 name + ".Session")
        stream = self.bus.get_object(name, session.RecordMonitor(
            "Meta-0", dbus.Dictionary({"cursor-mode": dbus.UInt32(1)}, signature="sv")))
        loop, nodes = GLib.MainLoop(), []

        def added(node):
            nodes.append(int(node))
            loop.quit()

        stream.connect_to_signal("PipeWireStreamAdded", added, dbus_interface=name + ".Stream")
        session.Start()
        GLib.timeout_add_seconds(15, loop.quit)
        loop.run()
        try:
            if not nodes:
                raise AssertionError("mutter's screen cast gave no PipeWire stream in 15 s")
            # The first frames a stream gives may be what the last stream showed: of four, the last two must agree.
            grab = subprocess.Popen(["gst-launch-1.0", "-q", "pipewiresrc", f"path={nodes[0]}", "num-buffers=4", "!",
                                     "videoconvert", "!", "video/x-raw,format=RGB", "!", "fdsink"],
                                    env=self.compositor_env(), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            chunks = []
            reader = threading.Thread(target=lambda: chunks.append(grab.stdout.read()))
            reader.start()
            corner = 1 if self.pictures_near_top_left() else -1
            self.pointer.move_by(-10000 * corner, -10000 * corner, settle=False)
            deadline = time.monotonic() + 20
            step = 1
            while grab.poll() is None and time.monotonic() < deadline:
                self.pointer.move_by(step * corner, step * corner, settle=False)
                step = -step
                time.sleep(0.05)
            if grab.poll() is None:
                grab.kill()
            grab.wait()
            reader.join()
            grab.stdout.close()
        finally:
            session.Stop()
        size = self.width * self.height * 3
        data = chunks[0] if chunks else b""
        if len(data) != 4 * size:
            # A stream that gave out early (PipeWire now and then ends one at once): another is asked for.
            return None
        last, before = data[3 * size:], data[2 * size:3 * size]
        # Apart from the rows the pointer stirs in.
        rows = slice(64 * self.width * 3, None) if corner == 1 else slice(None, (self.height - 64) * self.width * 3)
        return Screenshot(self.width, self.height, last) if last[rows] == before[rows] else None

    def pictures_near_top_left(self):
        for w in self.x(["xdotool", "search", "--onlyvisible", "--name", "Bimzel Simulator"]).split():
            p = self.position(int(w))
            if p and p[0] < 48 and p[1] < 48:
                return True
        return False


class KdeWayland(WaylandDesktop):
    NAME = "KDE Wayland"

    def start(self):
        self.session["XDG_RUNTIME_DIR"] = self.tmp
        # KWin's binary asks for a file capability a sandbox may not grant: run a plain copy of it.
        kwin = os.path.join(self.tmp, "kwin_wayland")
        shutil.copy("/usr/bin/kwin_wayland", kwin)
        fds = self.reserve_x_display()
        self.start_bus()
        # Fake input and screenshots for any client, as for the tests' own.
        env = self.compositor_env(KWIN_WAYLAND_NO_PERMISSION_CHECKS="1", KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1")
        self.wm_proc = subprocess.Popen(
            [kwin, "--virtual", "--xwayland", "--width", str(self.width), "--height", str(self.height),
             "--socket", self.SOCKET, *[arg for fd in fds for arg in ("--xwayland-fd", str(fd))],
             "--xwayland-display", self.display],
            env=env, pass_fds=fds, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(self.wm_proc)
        for fd in fds:
            os.close(fd)
        self.session.update(DISPLAY=self.display, WAYLAND_DISPLAY=self.SOCKET)
        self.wait_managed(60)
        self.pointer = KWinFakePointer(self, os.path.join(self.tmp, self.SOCKET))
        self.connect_bus()
        return self

    def reserve_x_display(self):
        """A free X display number, held with its lock file and listening sockets for KWin to hand to Xwayland."""
        for number in range(300, 400):
            lock = f"/tmp/.X{number}-lock"
            try:
                fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
            except FileExistsError:
                continue
            os.write(fd, b"%10d\n" % os.getpid())
            os.close(fd)
            sockets = []
            try:
                for address in (f"/tmp/.X11-unix/X{number}", f"\0/tmp/.X11-unix/X{number}"):
                    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                    s.bind(address)
                    s.listen(64)
                    sockets.append(s)
            except OSError:
                for s in sockets:
                    s.close()
                os.unlink(lock)
                continue
            self.reserved = (lock, f"/tmp/.X11-unix/X{number}")
            self.display = f":{number}"
            return [s.detach() for s in sockets]
        raise RuntimeError("no free X display number")

    def close(self):
        super().close()
        for path in getattr(self, "reserved", ()):
            try:
                os.unlink(path)
            except FileNotFoundError:
                pass

    def screenshot(self):
        """What KWin shows, through its ScreenShot2 interface."""
        read_fd, write_fd = os.pipe()
        shots = dbus.Interface(self.bus.get_object("org.kde.KWin.ScreenShot2", "/org/kde/KWin/ScreenShot2"),
                               "org.kde.KWin.ScreenShot2")
        chunks = []
        reader = threading.Thread(target=lambda: chunks.extend(iter(lambda: os.read(read_fd, 1 << 20), b"")))
        reader.start()
        try:
            meta = shots.CaptureWorkspace({"native-resolution": True}, dbus.types.UnixFd(write_fd))
        finally:
            os.close(write_fd)
            reader.join(20)
            os.close(read_fd)
        data = b"".join(chunks)
        width, height, stride = (int(meta[k]) for k in ("width", "height", "stride"))
        # QImage's 32-bit formats: 0xAARRGGBB words, so B, G, R, A bytes.
        pixels = b"".join(data[y * stride:y * stride + width * 4] for y in range(height))
        rgb = bytearray(width * height * 3)
        for channel in range(3):
            rgb[channel::3] = pixels[2 - channel::4]
        return Screenshot(width, height, bytes(rgb))


DESKTOPS = {cls.__name__: cls for cls in (GnomeWayland, OpenboxPicom, GnomeX11, KdeX11, KdeWayland, Xfce, I3)}
