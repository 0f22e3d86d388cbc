#pragma once

#include <array>
#include <xcb/xcb.h>

namespace x11 {

// The atoms the program's windows use, each named once.
enum Atom {
    MotifHints,
    State,
    Above,
    StaysOnTop,
    SkipTaskbar,
    UserTime,
    NetName,
    Utf8,
    Pid,
    Protocols,
    DeleteWindow,
    WindowType,
    TypeNormal,
    NetIcon,
    ActiveWindow,
    AtomCount
};

// Interned all at once on first use, one wait on the server and not one per name; an atom is the server's, the
// same on every connection to it.
const std::array<xcb_atom_t, AtomCount> &atoms(xcb_connection_t *c);

} // namespace x11
