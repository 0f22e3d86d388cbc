#pragma once

#include <xcb/xcb.h>

// The toolkit's own connection to the X server, or null when the program does not run on X11.
namespace x11 {

xcb_connection_t *connection();
xcb_window_t rootWindow();
xcb_atom_t atom(const char *name);
xcb_atom_t atom(xcb_connection_t *c, const char *name);

// A connection of the program's own to the display the toolkit opened; null when it cannot be opened.
xcb_connection_t *openSecondConnection();

} // namespace x11
