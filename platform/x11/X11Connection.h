#pragma once

#include <xcb/xcb.h>

// The toolkit's own connection to the X server, or null when the program does not run on X11.
namespace x11 {

xcb_connection_t *connection();
xcb_window_t rootWindow();
xcb_atom_t atom(const char *name);

// A connection of the program's own to the toolkit's display, read on the main thread: the toolkit reads its
// events on a thread of its own, which costs two wake-ups per event. Null when it cannot be opened.
xcb_connection_t *openSecondConnection();

} // namespace x11
