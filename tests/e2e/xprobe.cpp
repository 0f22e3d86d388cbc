// A small X client for the end-to-end tests and the benchmark: asks the X server what the command-line tools
// cannot tell.
//   xprobe compositor          exit 0 when a compositor owns the screen's compositing selection
//   xprobe moves SECONDS       counts moves of top-level windows, prints "<window> <moves> <distance>" lines
//   xprobe viewable COUNT TIMEOUT MATCH [SINCE]
//                              waits for COUNT client windows that MATCH (pid=PID, class=NAME, name=TITLE) to be
//                              viewable; prints "# watching" once it watches, then "<window> <milliseconds since
//                              SINCE> <taskbar|skip>" for each one as it shows (SINCE: seconds since the epoch,
//                              default now); exit 1 on timeout
//   xprobe motion SECONDS [pid=PID]
//                              like moves, per top-level window (only those holding a window of PID): prints
//                              "<window> <moves> <distance> <x distance> <y distance> <longest gap ms> <least x>
//                              <most x> <least y> <most y>"
//   xprobe mover SECONDS WIDTH HEIGHT
//                              the reference a picture window's speed is measured against: a plain frameless window
//                              asking to move 5 pixels on each axis every 10 ms, never waiting for an answer, turning
//                              at the root window's edges; prints its id once mapped, then moves for SECONDS
//   xprobe close WINDOW        asks the window manager to close WINDOW (_NET_CLOSE_WINDOW), as a taskbar does
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    auto *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

int Compositor(xcb_connection_t *c, int screen)
{
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    auto *reply = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, Atom(c, name.c_str())), nullptr);
    const bool owned = reply && reply->owner != XCB_NONE;
    std::free(reply);
    std::printf("%s\n", owned ? "running" : "none");
    return owned ? 0 : 1;
}

struct Track {
    int moves = 0;
    double distance = 0;
    int x = 0, y = 0;
    bool seen = false;
};

int Moves(xcb_connection_t *c, xcb_window_t root, double seconds)
{
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    std::map<xcb_window_t, Track> tracks;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        xcb_generic_event_t *event = xcb_poll_for_event(c);
        if (!event) {
            if (xcb_connection_has_error(c))
                return 2;
            struct timespec pause {
                0, 1000000
            };
            nanosleep(&pause, nullptr);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
            auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(event);
            Track &t = tracks[configure->window];
            if (t.seen && (t.x != configure->x || t.y != configure->y)) {
                ++t.moves;
                t.distance += std::hypot(double(configure->x - t.x), double(configure->y - t.y));
            }
            t.seen = true;
            t.x = configure->x;
            t.y = configure->y;
        }
        std::free(event);
    }
    for (const auto &[window, t] : tracks)
        std::printf("0x%x %d %.1f\n", window, t.moves, t.distance);
    return 0;
}

// --- viewable and motion: what the benchmark reads off ---------------------------------------------------------

double Now()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Waits up to `seconds` for an event; nullptr when none came.
xcb_generic_event_t *WaitEvent(xcb_connection_t *c, double seconds)
{
    if (xcb_generic_event_t *event = xcb_poll_for_event(c))
        return event;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    if (seconds > 0 && poll(&fd, 1, int(seconds * 1000) + 1) > 0)
        return xcb_poll_for_event(c);
    return nullptr;
}

std::vector<uint8_t> Property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name)
{
    std::vector<uint8_t> bytes;
    auto *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
    if (reply) {
        const auto *data = static_cast<const uint8_t *>(xcb_get_property_value(reply));
        bytes.assign(data, data + xcb_get_property_value_length(reply));
        std::free(reply);
    }
    return bytes;
}

uint32_t CardinalProperty(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name)
{
    const std::vector<uint8_t> bytes = Property(c, window, name);
    uint32_t value = 0;
    if (bytes.size() >= 4)
        std::memcpy(&value, bytes.data(), 4);
    return value;
}

std::vector<xcb_window_t> Children(xcb_connection_t *c, xcb_window_t window)
{
    std::vector<xcb_window_t> children;
    if (auto *tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr)) {
        const xcb_window_t *list = xcb_query_tree_children(tree);
        children.assign(list, list + xcb_query_tree_children_length(tree));
        std::free(tree);
    }
    return children;
}

// Which windows count: those of one process (_NET_WM_PID), or, for programs that do not say their process, of
// one WM_CLASS or WM_NAME.
struct Match {
    enum { Pid, Class, Name } kind = Pid;
    uint32_t pid = 0;
    std::string name;
    xcb_atom_t pidAtom = XCB_NONE;

    bool parse(xcb_connection_t *c, const std::string &text)
    {
        pidAtom = Atom(c, "_NET_WM_PID");
        if (text.rfind("pid=", 0) == 0) {
            kind = Pid;
            pid = uint32_t(std::strtoul(text.c_str() + 4, nullptr, 10));
            return pid != 0;
        }
        if (text.rfind("class=", 0) == 0 || text.rfind("name=", 0) == 0) {
            kind = text[0] == 'c' ? Class : Name;
            name = text.substr(text.find('=') + 1);
            return !name.empty();
        }
        return false;
    }

    bool accepts(xcb_connection_t *c, xcb_window_t window) const
    {
        switch (kind) {
        case Pid:
            return CardinalProperty(c, window, pidAtom) == pid;
        case Class: {
            // WM_CLASS is two strings, instance then class.
            const std::vector<uint8_t> bytes = Property(c, window, XCB_ATOM_WM_CLASS);
            const std::string both(bytes.begin(), bytes.end());
            const std::string instance = both.c_str();
            const std::string klass = both.size() > instance.size() ? both.c_str() + instance.size() + 1 : "";
            return instance == name || klass == name;
        }
        case Name: {
            const std::vector<uint8_t> bytes = Property(c, window, XCB_ATOM_WM_NAME);
            return std::string(bytes.begin(), bytes.end()) == name;
        }
        }
        return false;
    }

    // The window itself or one inside it (a window manager's frame holds the client), a few levels down.
    bool holds(xcb_connection_t *c, xcb_window_t window, int depth = 3) const
    {
        if (accepts(c, window))
            return true;
        if (depth == 0)
            return false;
        for (xcb_window_t child : Children(c, window))
            if (holds(c, child, depth - 1))
                return true;
        return false;
    }
};

bool Viewable(xcb_connection_t *c, xcb_window_t window)
{
    auto *reply = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

class ViewableWatch {
public:
    ViewableWatch(xcb_connection_t *c, xcb_window_t root, Match match, double since)
        : m_c(c), m_root(root), m_match(std::move(match)), m_since(since)
    {
        m_stateAtom = Atom(c, "_NET_WM_STATE");
        m_skipAtom = Atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
        m_wmStateAtom = Atom(c, "WM_STATE");
    }

    int run(int count, double timeout)
    {
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
        // Windows already up when the watch began: seen now, which is no earlier than they were.
        for (xcb_window_t top : Children(m_c, m_root))
            scan(top, 3);
        std::printf("# watching\n");
        std::fflush(stdout);
        const double end = Now() + timeout;
        while (int(m_done.size()) < count) {
            const double left = end - Now();
            if (left <= 0)
                return 1;
            xcb_generic_event_t *event = WaitEvent(m_c, left);
            if (!event) {
                if (xcb_connection_has_error(m_c))
                    return 2;
                continue;
            }
            handle(event);
            std::free(event);
        }
        return 0;
    }

private:
    void handle(const xcb_generic_event_t *event)
    {
        switch (event->response_type & 0x7f) {
        case XCB_REPARENT_NOTIFY: {
            // A client going into its frame: from now on its own map matters too.
            const auto *reparent = reinterpret_cast<const xcb_reparent_notify_event_t *>(event);
            if (reparent->parent != m_root)
                candidate(reparent->window);
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
            if (map->event == m_root) {
                // A frame (or an unmanaged window) on the root: whatever it holds may be viewable now.
                scan(map->window, 3);
            } else {
                check(map->window);
            }
            break;
        }
        default:
            break;
        }
    }

    // A window that may turn out to be one of those wanted; its own MapNotify will tell when it is mapped.
    void candidate(xcb_window_t window)
    {
        if (m_done.count(window) || m_rejected.count(window))
            return;
        if (!m_pending.count(window)) {
            if (!m_match.accepts(m_c, window)) {
                m_rejected.insert(window);
                return;
            }
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(m_c, window, XCB_CW_EVENT_MASK, &mask);
            m_pending.insert(window);
        }
        check(window);
    }

    // Clients in a newly mapped top-level window: the window itself (an unmanaged one) or those inside that the
    // window manager marked with WM_STATE.
    void scan(xcb_window_t window, int depth)
    {
        if (depth == 3 || m_pending.count(window) || !Property(m_c, window, m_wmStateAtom).empty())
            candidate(window);
        if (depth == 0)
            return;
        for (xcb_window_t child : Children(m_c, window))
            scan(child, depth - 1);
    }

    void check(xcb_window_t window)
    {
        if (!m_pending.count(window) || !Viewable(m_c, window))
            return;
        m_pending.erase(window);
        m_done.insert(window);
        const bool skip = skipsTaskbar(window);
        std::printf("0x%x %.1f %s\n", window, (Now() - m_since) * 1000, skip ? "skip" : "taskbar");
        std::fflush(stdout);
    }

    bool skipsTaskbar(xcb_window_t window)
    {
        const std::vector<uint8_t> bytes = Property(m_c, window, m_stateAtom);
        for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
            uint32_t atom = 0;
            std::memcpy(&atom, bytes.data() + i, 4);
            if (atom == m_skipAtom)
                return true;
        }
        return false;
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root;
    Match m_match;
    double m_since;
    xcb_atom_t m_stateAtom, m_skipAtom, m_wmStateAtom;
    std::set<xcb_window_t> m_pending, m_done, m_rejected;
};

struct Motion {
    int moves = 0;
    double distance = 0, dx = 0, dy = 0;
    int x = 0, y = 0;
    bool seen = false;
    double last = 0, longestGap = 0;
    int leastX = 0, mostX = 0, leastY = 0, mostY = 0;
};

int MotionOf(xcb_connection_t *c, xcb_window_t root, double seconds, const Match *owner)
{
    std::map<xcb_window_t, Motion> tracks;
    // Found before the clock starts, so that a window which never moves is listed too.
    if (owner)
        for (xcb_window_t top : Children(c, root))
            if (owner->holds(c, top))
                tracks[top];
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    const double start = Now(), end = start + seconds;
    for (double now = start; now < end; now = Now()) {
        xcb_generic_event_t *event = WaitEvent(c, end - now);
        if (!event) {
            if (xcb_connection_has_error(c))
                return 2;
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
            auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(event);
            auto it = tracks.find(configure->window);
            if (it == tracks.end() && !owner)
                it = tracks.emplace(configure->window, Motion{}).first;
            if (it != tracks.end()) {
                Motion &m = it->second;
                const double at = Now();
                if (m.seen && (m.x != configure->x || m.y != configure->y)) {
                    ++m.moves;
                    const double dx = std::abs(configure->x - m.x), dy = std::abs(configure->y - m.y);
                    m.dx += dx;
                    m.dy += dy;
                    m.distance += std::hypot(dx, dy);
                    m.longestGap = std::max(m.longestGap, at - m.last);
                    m.last = at;
                }
                if (!m.seen) {
                    m.last = at;
                    m.leastX = m.mostX = configure->x;
                    m.leastY = m.mostY = configure->y;
                }
                m.leastX = std::min<int>(m.leastX, configure->x);
                m.mostX = std::max<int>(m.mostX, configure->x);
                m.leastY = std::min<int>(m.leastY, configure->y);
                m.mostY = std::max<int>(m.mostY, configure->y);
                m.seen = true;
                m.x = configure->x;
                m.y = configure->y;
            }
        }
        std::free(event);
    }
    for (auto &[window, m] : tracks) {
        // A window still standing at the end has been standing since its last move.
        const double gap = std::max(m.longestGap, end - (m.seen ? m.last : start));
        std::printf("0x%x %d %.1f %.1f %.1f %.1f %d %d %d %d\n", window, m.moves, m.distance, m.dx, m.dy, gap * 1000,
                    m.leastX, m.mostX, m.leastY, m.mostY);
    }
    return 0;
}

// --- mover and close: the desktops suite's reference and its taskbar ------------------------------------------

void SetCardinals(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                  const std::vector<uint32_t> &values)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, name, type, 32, uint32_t(values.size()), values.data());
}

// As the program's windows are asked to move: 5 pixels per axis on a 10 ms timer that never catches up on ticks it
// was late for, and no wait for the window manager's answer. Whatever the desktop makes of that is the most the
// program could get there at the same moment.
int Mover(xcb_connection_t *c, xcb_screen_t *screen, double seconds, int width, int height)
{
    const int step = 5;
    int x = 100, y = 100, dx = step, dy = step;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {0xcc3333, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, int16_t(x), int16_t(y), uint16_t(width),
                      uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const std::string title = "xprobe mover";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(title.size()),
                        title.data());
    SetCardinals(c, window, Atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, {uint32_t(getpid())});
    // No frame, as the picture windows have none; the position is the client's own (USPosition | PPosition).
    const xcb_atom_t motif = Atom(c, "_MOTIF_WM_HINTS");
    SetCardinals(c, window, motif, motif, {2, 0, 0, 0, 0});
    std::vector<uint32_t> hints(18, 0);
    hints[0] = 1 | 4;
    hints[1] = uint32_t(x);
    hints[2] = uint32_t(y);
    SetCardinals(c, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, hints);
    xcb_map_window(c, window);
    xcb_flush(c);
    for (bool mapped = false; !mapped;) {
        xcb_generic_event_t *event = xcb_wait_for_event(c);
        if (!event)
            return 2;
        mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        std::free(event);
    }
    std::printf("0x%x\n", window);
    std::fflush(stdout);

    using Clock = std::chrono::steady_clock;
    const auto tick = std::chrono::milliseconds(10);
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (auto next = Clock::now() + tick; next < end; next = std::max(next + tick, Clock::now())) {
        std::this_thread::sleep_until(next);
        while (xcb_generic_event_t *event = xcb_poll_for_event(c))
            std::free(event);
        if (xcb_connection_has_error(c))
            return 2;
        const int right = int(screen->width_in_pixels) - width, bottom = int(screen->height_in_pixels) - height;
        if (x + dx < 0 || x + dx > right)
            dx = -dx;
        if (y + dy < 0 || y + dy > bottom)
            dy = -dy;
        x += dx;
        y += dy;
        const uint32_t position[] = {uint32_t(x), uint32_t(y)};
        xcb_configure_window(c, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
        xcb_flush(c);
    }
    return 0;
}

// The server's time now, as a taskbar has it from the click that asks for the close, for a window manager that
// weighs a request's time against the window's.
xcb_timestamp_t ServerTime(xcb_connection_t *c, xcb_window_t root)
{
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        const bool property = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (property)
            time = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
        std::free(event);
        if (property)
            break;
    }
    xcb_destroy_window(c, window);
    return time;
}

int Close(xcb_connection_t *c, xcb_window_t root, xcb_window_t window)
{
    const xcb_timestamp_t time = ServerTime(c, root);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(c, "_NET_CLOSE_WINDOW");
    message.data.data32[0] = time;
    message.data.data32[1] = 2; // from a pager or taskbar, which the user drives
    // Checked, so that the server has taken the message before the connection closes: sent unchecked and followed
    // at once by the disconnect, it was lost now and then.
    xcb_generic_error_t *error = xcb_request_check(
        c, xcb_send_event_checked(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                  reinterpret_cast<const char *>(&message)));
    if (error)
        std::fprintf(stderr, "xprobe: error %d\n", error->error_code);
    std::free(error);
    return error ? 2 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    int screen = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "xprobe: cannot open display\n");
        return 2;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&it);
    const std::string command = argc > 1 ? argv[1] : "";
    int status = -1;
    Match match;
    if (command == "compositor")
        status = Compositor(c, screen);
    else if (command == "moves" && argc > 2)
        status = Moves(c, it.data->root, std::atof(argv[2]));
    else if (command == "viewable" && argc > 4 && match.parse(c, argv[4]))
        status = ViewableWatch(c, it.data->root, match, argc > 5 ? std::atof(argv[5]) : Now())
                     .run(std::atoi(argv[2]), std::atof(argv[3]));
    else if (command == "motion" && argc > 2 && (argc == 3 || match.parse(c, argv[3])))
        status = MotionOf(c, it.data->root, std::atof(argv[2]), argc > 3 ? &match : nullptr);
    else if (command == "mover" && argc > 4)
        status = Mover(c, it.data, std::atof(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    else if (command == "close" && argc > 2)
        status = Close(c, it.data->root, xcb_window_t(std::strtoul(argv[2], nullptr, 0)));
    if (status < 0) {
        std::fprintf(stderr,
                     "usage: xprobe compositor | moves SECONDS | viewable COUNT TIMEOUT pid=PID|class=NAME|name=TITLE "
                     "[SINCE] | motion SECONDS [pid=PID] | mover SECONDS WIDTH HEIGHT | close WINDOW\n");
        status = 2;
    }
    xcb_disconnect(c);
    return status;
}
