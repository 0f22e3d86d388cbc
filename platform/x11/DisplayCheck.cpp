#include "DisplayCheck.h"

#include "DisplayChoice.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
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

// True when the server takes the connection. A server that refuses it gives a reason, which the X library
// writes to stderr as it stands; it is kept for the program's own line instead.
bool canConnect(const char *display, std::string &refusal)
{
    std::array<int, 2> pipe{-1, -1};
    int savedStderr = -1;
    if (::pipe2(pipe.data(), O_CLOEXEC | O_NONBLOCK) == 0 && (savedStderr = ::dup(STDERR_FILENO)) >= 0)
        ::dup2(pipe[1], STDERR_FILENO);
    xcb_connection_t *connection = xcb_connect(display, nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (savedStderr >= 0) {
        ::dup2(savedStderr, STDERR_FILENO);
        ::close(savedStderr);
    }
    if (pipe[0] >= 0) {
        ::close(pipe[1]);
        std::array<char, 512> reason{};
        const ssize_t length = ::read(pipe[0], reason.data(), reason.size());
        ::close(pipe[0]);
        refusal.assign(reason.data(), std::size_t(std::max<ssize_t>(length, 0)));
    }
    return ok;
}

} // namespace

std::string prepareDisplay(int argc, char **argv)
{
    // The toolkit's input through the X input extension costs every window a wait on the server when it is made,
    // about 10 KB of the server's memory, and a query of every scrolling device each time the pointer crosses
    // it. The windows take presses and drags only, which the core events carry as well.
    setenv("QT_XCB_NO_XI2", "1", 0);
    const auto text = [](const char *value) { return std::string(value ? value : ""); };
    bimzel::DisplayFacts facts{text(optionValue(argc, argv, "-platform")), text(std::getenv("QT_QPA_PLATFORM")),
                               text(optionValue(argc, argv, "-display")), false, text(std::getenv("WAYLAND_DISPLAY"))};
    if (facts.xDisplay.empty())
        facts.xDisplay = text(std::getenv("DISPLAY"));
    facts.xReachable = !facts.xDisplay.empty() && canConnect(facts.xDisplay.c_str(), facts.xRefusal);
    const bimzel::DisplayChoice choice = bimzel::chooseDisplay(facts);
    if (!choice.platform.empty())
        setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
    return choice.error;
}
