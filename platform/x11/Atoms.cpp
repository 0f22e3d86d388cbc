/*
 * Interns a fixed set of atom names with the X server the first time any atom is asked for, and
 * keeps the results for the rest of the run. The names stand in the Atom enum's order, so one
 * enumerator indexes both arrays.
 */
#include "Atoms.h"

#include <cstdlib>
#include <cstring>

namespace x11 {

namespace {

// Must stay in the enum's order: a name out of place gives its atom to the wrong enumerator.
constexpr std::array<const char *, AtomCount> AtomNames{"_MOTIF_WM_HINTS",
                                                        "_NET_WM_STATE",
                                                        "_NET_WM_STATE_ABOVE",
                                                        "_NET_WM_STATE_STAYS_ON_TOP",
                                                        "_NET_WM_STATE_SKIP_TASKBAR",
                                                        "_NET_WM_USER_TIME",
                                                        "_NET_WM_NAME",
                                                        "UTF8_STRING",
                                                        "_NET_WM_PID",
                                                        "WM_PROTOCOLS",
                                                        "WM_DELETE_WINDOW",
                                                        "_NET_WM_WINDOW_TYPE",
                                                        "_NET_WM_WINDOW_TYPE_NORMAL",
                                                        "_NET_WM_ICON",
                                                        "_NET_ACTIVE_WINDOW"};

} // namespace

const std::array<xcb_atom_t, AtomCount> &atoms(xcb_connection_t *c)
{
    // Static initialisation runs once, so the connection of the first call is the one used; later
    // callers' connections are ignored.
    static const std::array<xcb_atom_t, AtomCount> interned = [c] {
        std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
        for (std::size_t i = 0; i < AtomCount; ++i)
            cookies[i] = xcb_intern_atom(c, 0, uint16_t(std::strlen(AtomNames[i])), AtomNames[i]);
        std::array<xcb_atom_t, AtomCount> made{};
        for (std::size_t i = 0; i < AtomCount; ++i) {
            // With no error pointer, a failed request gives a null reply and its atom becomes
            // XCB_ATOM_NONE; freeing a null reply does nothing.
            xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookies[i], nullptr);
            made[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
        }
        return made;
    }();
    return interned;
}

} // namespace x11
