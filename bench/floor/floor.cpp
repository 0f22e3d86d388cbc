// The benchmark's floor: the X requests of `bimzel /count N` and nothing else, on plain xcb. Whatever the program
// costs beyond this is the toolkit's and ours, not the X server's or the window manager's.
//
// Each window is made, dressed and moved as the program's own windows are (the same attributes and properties,
// the input shape, one move in flight as core/MoveFlight.h sorts the answers, the motion of core/Motion.h). What
// differs: its class name (bimzel-floor, so that the bench tells it apart) and the picture (an ellipse; the
// server draws either from one shared pixmap). What it leaves out: the icon, the bounding shape without a
// compositor, the input shape set again once mapped, the user time and the activation request sent around a
// map, and everything the program does on input (it ends when its first window is closed).
//
//   bimzel-floor [N]     N windows (default 1), until killed or until the first one is closed
#include "Atoms.h"
#include "Motion.h"
#include "MoveFlight.h"
#include "Tunables.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The program's own: a floor with other sizes or another pace would not be the program's.
constexpr int Width = bimzel::WindowWidth, Height = bimzel::WindowHeight;
constexpr long TickNs = bimzel::TickMilliseconds * 1'000'000L;
// The floor's own: a request the window manager never answered would stop its window for good; after this long
// it goes again.
// Long, since openbox with hundreds of windows takes seconds to answer them all, and every request sent again
// adds to that queue.
constexpr double GiveUpSeconds = 5.0;
const std::string Title = bimzel::WindowTitle;

double monotonicSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

xcb_visualid_t argbVisual(const xcb_screen_t *screen)
{
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
        if (depths.data->depth != 32)
            continue;
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
            if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
                return visuals.data->visual_id;
    }
    return 0;
}

// The picture: an opaque ellipse on transparency. Its content costs nothing per frame (the server draws it from
// one shared pixmap); only its outline matters, for the input shape.
bool insideEllipse(int x, int y)
{
    const double dx = (x + 0.5 - Width / 2.0) / (Width / 2.0), dy = (y + 0.5 - Height / 2.0) / (Height / 2.0);
    return dx * dx + dy * dy <= 1.0;
}

std::vector<uint32_t> picturePixels()
{
    std::vector<uint32_t> pixels(size_t(Width) * Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            pixels[size_t(y) * Width + size_t(x)] = insideEllipse(x, y) ? 0xffc08040u : 0u;
    return pixels;
}

// One rectangle per opaque run of each row, as the program makes them.
std::vector<xcb_rectangle_t> opaqueRuns()
{
    std::vector<xcb_rectangle_t> runs;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width;) {
            if (!insideEllipse(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < Width && insideEllipse(x, y))
                ++x;
            runs.push_back({int16_t(start), int16_t(y), uint16_t(x - start), 1});
        }
    }
    return runs;
}

xcb_pixmap_t sharedPicture(xcb_connection_t *c, xcb_window_t root)
{
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 32, pixmap, root, Width, Height);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    const std::vector<uint32_t> pixels = picturePixels();
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, Width, Height, 0, 0, 0, 32, uint32_t(pixels.size() * 4),
                  reinterpret_cast<const uint8_t *>(pixels.data()));
    xcb_free_gc(c, gc);
    return pixmap;
}

struct Walker {
    xcb_window_t id = 0;
    bimzel::MoveFlight flight;
    int dirX = 1, dirY = 1;
    bool placed = true;
    bool reparented = false;
    double sentAt = 0;
};

class Floor {
public:
    Floor(xcb_connection_t *c, xcb_screen_t *screen) : m_c(c), m_screen(screen), m_atoms(x11::atoms(c)) {}

    bool open(int count);
    int run();

private:
    void createWindow(Walker &w, bool first);
    void setProperties(const Walker &w, bool first);
    void tick();
    void step(Walker &w);
    void send(Walker &w);
    bool handle(const xcb_generic_event_t *event);
    void configured(const xcb_configure_notify_event_t *event);

    xcb_connection_t *m_c;
    xcb_screen_t *m_screen;
    // The program's own names, interned as it interns them.
    const std::array<xcb_atom_t, x11::AtomCount> &m_atoms;
    xcb_colormap_t m_colormap = 0;
    xcb_visualid_t m_visual = 0;
    xcb_pixmap_t m_picture = 0;
    std::vector<xcb_rectangle_t> m_runs;
    std::vector<Walker> m_walkers;
    std::unordered_map<xcb_window_t, size_t> m_index;
};

bool Floor::open(int count)
{
    m_visual = argbVisual(m_screen);
    if (!m_visual) {
        std::fprintf(stderr, "bimzel-floor: no 32-bit TrueColor visual\n");
        return false;
    }
    m_colormap = xcb_generate_id(m_c);
    xcb_create_colormap(m_c, XCB_COLORMAP_ALLOC_NONE, m_colormap, m_screen->root, m_visual);
    m_picture = sharedPicture(m_c, m_screen->root);
    m_runs = opaqueRuns();
    std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> xs(0, m_screen->width_in_pixels - Width),
        ys(0, m_screen->height_in_pixels - Height), signs(0, 1);
    m_walkers.resize(size_t(count));
    for (size_t i = 0; i < m_walkers.size(); ++i) {
        Walker &w = m_walkers[i];
        // The first is left to the window manager to place, from the middle of the screen; the others are put.
        w.placed = i > 0;
        w.flight = bimzel::MoveFlight(w.placed ? bimzel::Point{xs(random), ys(random)}
                                               : bimzel::Point{(m_screen->width_in_pixels - Width) / 2,
                                                               (m_screen->height_in_pixels - Height) / 2});
        w.dirX = signs(random) ? 1 : -1;
        w.dirY = signs(random) ? 1 : -1;
        createWindow(w, i == 0);
        m_index.emplace(w.id, i);
    }
    for (const Walker &w : m_walkers)
        xcb_map_window(m_c, w.id);
    xcb_flush(m_c);
    return true;
}

void Floor::createWindow(Walker &w, bool first)
{
    w.id = xcb_generate_id(m_c);
    const uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP;
    // The program's events, though the floor does nothing with presses.
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_BUTTON_PRESS |
                            XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_BUTTON_MOTION;
    const std::array<uint32_t, 4> values{m_picture, 0, events, m_colormap};
    const bimzel::Point at = w.flight.newest();
    xcb_create_window(m_c, 32, w.id, m_screen->root, int16_t(at.x), int16_t(at.y), Width, Height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, m_visual, mask, values.data());
    xcb_shape_rectangles(m_c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_YX_BANDED, w.id, 0, 0,
                         uint32_t(m_runs.size()), m_runs.data());
    setProperties(w, first);
}

std::string hostName()
{
    std::array<char, 256> name{};
    return gethostname(name.data(), name.size() - 1) == 0 ? std::string(name.data()) : std::string();
}

void Floor::setProperties(const Walker &w, bool first)
{
    const xcb_window_t id = w.id;
    auto put = [this, id](xcb_atom_t name, xcb_atom_t type, uint8_t format, uint32_t length, const void *data) {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, id, name, type, format, length, data);
    };
    put(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(Title.size()), Title.data());
    put(m_atoms[x11::NetName], m_atoms[x11::Utf8], 8, uint32_t(Title.size()), Title.data());
    static const char wmClass[] = "bimzel-floor\0bimzel-floor"; // instance, then class
    put(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof wmClass, wmClass);
    static const std::string machine = hostName();
    put(XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, uint32_t(machine.size()), machine.data());
    // Flags (user-given position when placed, user-given size, fixed size), position, size, least and most size.
    const bimzel::Point at = w.flight.newest();
    const std::array<uint32_t, 18> sizeHints{(w.placed ? 1u : 0u) | 2 | 16 | 32,
                                             uint32_t(at.x),
                                             uint32_t(at.y),
                                             Width,
                                             Height,
                                             Width,
                                             Height,
                                             Width,
                                             Height};
    put(XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, uint32_t(sizeHints.size()), sizeHints.data());
    const std::array<uint32_t, 9> hints{1 | 2, 1, 1}; // takes the focus when given it; starts in the normal state
    put(XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, uint32_t(hints.size()), hints.data());
    const std::array<uint32_t, 5> motif{2, 0, 0, 0, 0}; // decorations given, and none
    put(m_atoms[x11::MotifHints], m_atoms[x11::MotifHints], 32, uint32_t(motif.size()), motif.data());
    put(m_atoms[x11::WindowType], XCB_ATOM_ATOM, 32, 1, &m_atoms[x11::TypeNormal]);
    const std::array<xcb_atom_t, 3> state{m_atoms[x11::Above], m_atoms[x11::StaysOnTop], m_atoms[x11::SkipTaskbar]};
    put(m_atoms[x11::State], XCB_ATOM_ATOM, 32, first ? 2 : 3, state.data());
    const uint32_t pid = uint32_t(getpid());
    put(m_atoms[x11::Pid], XCB_ATOM_CARDINAL, 32, 1, &pid);
    put(m_atoms[x11::Protocols], XCB_ATOM_ATOM, 32, 1, &m_atoms[x11::DeleteWindow]);
}

int Floor::run()
{
    const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    const itimerspec every{{0, TickNs}, {0, TickNs}};
    timerfd_settime(timer, 0, &every, nullptr);
    std::array<pollfd, 2> fds{pollfd{xcb_get_file_descriptor(m_c), POLLIN, 0}, pollfd{timer, POLLIN, 0}};
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_c)) {
            const bool done = handle(event);
            std::free(event);
            if (done)
                return 0;
        }
        if (xcb_connection_has_error(m_c))
            return 1;
        if (poll(fds.data(), fds.size(), -1) < 0)
            continue;
        uint64_t expirations = 0;
        // Like a toolkit timer, a late tick is one step, not a catch-up of the ones missed.
        if ((fds[1].revents & POLLIN) && read(timer, &expirations, sizeof expirations) > 0)
            tick();
    }
}

void Floor::tick()
{
    const double now = monotonicSeconds();
    for (Walker &w : m_walkers) {
        if (w.flight.mayStep())
            step(w);
        // Sent again while in flight, the earlier request is remembered: its late answer is no news.
        if (w.flight.due() || (w.flight.inFlight() && now - w.sentAt > GiveUpSeconds))
            send(w);
    }
    xcb_flush(m_c);
}

void Floor::step(Walker &w)
{
    const bimzel::Point at = w.flight.newest();
    const bimzel::DesktopRect screen{0, 0, float(m_screen->width_in_pixels), float(m_screen->height_in_pixels)};
    const bimzel::Motion next = bimzel::nextMotion({at.x, at.y, w.dirX, w.dirY}, Width, Height, screen);
    w.dirX = next.dirX;
    w.dirY = next.dirY;
    w.flight.step({next.Left, next.Top});
}

void Floor::send(Walker &w)
{
    const bimzel::Point to = w.flight.send();
    const std::array<uint32_t, 2> position{uint32_t(to.x), uint32_t(to.y)};
    xcb_configure_window(m_c, w.id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position.data());
    w.sentAt = monotonicSeconds();
}

// True when the program should end: the first window was closed.
bool Floor::handle(const xcb_generic_event_t *event)
{
    switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY:
        configured(reinterpret_cast<const xcb_configure_notify_event_t *>(event));
        break;
    case XCB_REPARENT_NOTIFY: {
        const auto *reparent = reinterpret_cast<const xcb_reparent_notify_event_t *>(event);
        if (auto it = m_index.find(reparent->window); it != m_index.end())
            m_walkers[it->second].reparented = reparent->parent != m_screen->root;
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
        return message->type == m_atoms[x11::Protocols] && message->data.data32[0] == m_atoms[x11::DeleteWindow];
    }
    default:
        break;
    }
    return false;
}

void Floor::configured(const xcb_configure_notify_event_t *event)
{
    auto it = m_index.find(event->window);
    if (it == m_index.end())
        return;
    Walker &w = m_walkers[it->second];
    // In a frame, the real notice gives the position inside the frame; only the manager's synthetic one tells
    // where the window is on the screen.
    const bool synthetic = event->response_type & 0x80;
    if (w.reparented && !synthetic)
        return;
    // Answered, the next tick sends whatever place the window has reached meanwhile; placed by someone else (the
    // window manager's first placement), from there on that is where it is.
    w.flight.answered({event->x, event->y});
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1;
    if (count < 1) {
        std::fprintf(stderr, "usage: bimzel-floor [N]\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "bimzel-floor: cannot open display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    Floor floor(c, screens.data);
    const int status = floor.open(count) ? floor.run() : 1;
    xcb_disconnect(c);
    return status;
}
