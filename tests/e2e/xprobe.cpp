// A small X client for the end-to-end tests and the benchmark: asks the X server what the command-line tools
// cannot tell.
//   xprobe compositor          exit 0 when a compositor owns the screen's compositing selection
//   xprobe moves SECONDS       counts moves of top-level windows, prints "<window> <moves> <distance>" lines
#include <xcb/xcb.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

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
            struct timespec pause{0, 1000000};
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
    int status = 2;
    if (command == "compositor")
        status = Compositor(c, screen);
    else if (command == "moves" && argc > 2)
        status = Moves(c, it.data->root, std::atof(argv[2]));
    else
        std::fprintf(stderr, "usage: xprobe compositor | moves SECONDS\n");
    xcb_disconnect(c);
    return status;
}
