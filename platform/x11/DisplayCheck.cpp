#include "DisplayCheck.h"

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// Qt's own option value, in either of the forms it accepts ("-platform xcb" or "--platform xcb").
const char *optionValue(int argc, char **argv, const char *name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        const char *argument = argv[i];
        if (argument[0] == '-' && argument[1] == '-')
            ++argument;
        if (std::strcmp(argument, name) == 0)
            return argv[i + 1];
    }
    return nullptr;
}

bool canConnect(const char *display)
{
    xcb_connection_t *connection = xcb_connect(display, nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return ok;
}

} // namespace

std::string prepareDisplay(int argc, char **argv)
{
    // The toolkit's input through the X input extension costs every window a wait on the server when it is made,
    // about 10 KB of the server's memory, and a query of every scrolling device each time the pointer crosses
    // it. The windows take presses and drags only, which the core events carry as well.
    setenv("QT_XCB_NO_XI2", "1", 0);
    const char *platform = optionValue(argc, argv, "-platform");
    if (!platform)
        platform = std::getenv("QT_QPA_PLATFORM");
    const bool chosen = platform && *platform;
    if (chosen && std::strncmp(platform, "xcb", 3) != 0)
        return {};

    const char *display = optionValue(argc, argv, "-display");
    if (!display)
        display = std::getenv("DISPLAY");
    const bool haveX = display && *display && canConnect(display);

    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    if (!chosen && wayland && *wayland) {
        if (haveX)
            setenv("QT_QPA_PLATFORM", "xcb", 1);
        return {};
    }
    if (haveX)
        return {};
    if (!display || !*display)
        return "bimzel: cannot open a display: DISPLAY is not set";
    return std::string("bimzel: cannot open display '") + display + "'";
}
