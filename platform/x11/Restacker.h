#pragma once

#include "KeepAbove.h"

#include <QList>
#include <QObject>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <xcb/xcb.h>

namespace x11 {

// Keeps the program's windows above the others where the window manager does not (see KeepAbove): it follows
// the root window's children and raises the program's windows when another is mapped or restacked.
class Restacker {
public:
    // Null where the window manager keeps windows above by itself: then nothing is followed at all. `windows`: the
    // program's windows so far.
    static std::unique_ptr<Restacker> ifNeeded(xcb_connection_t *c, const QList<std::uint32_t> &windows);
    explicit Restacker(xcb_connection_t *c);
    ~Restacker();
    Restacker(const Restacker &) = delete;
    Restacker &operator=(const Restacker &) = delete;

    void add(std::uint32_t window);
    // A window manager put the window in a frame, which is then what stands in the stack.
    void reparented(std::uint32_t window, std::uint32_t parent);
    void remove(std::uint32_t window);
    // True when the event tells of a child of the root window, which only this wants.
    bool handle(const xcb_generic_event_t *event);

private:
    bool counts(xcb_window_t window, bool overrideRedirect);
    void raiseSoon();
    void raise();

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    bimzel::KeepAbove<xcb_window_t> m_stack;
    std::unordered_map<std::uint32_t, std::uint32_t> m_topLevelOf; // each window of the program's, and what stands
    std::unordered_set<std::uint32_t> m_ours;                      // the program's top-levels
    bool m_raisePending = false;
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>(); // a raise due goes with this
};

} // namespace x11
