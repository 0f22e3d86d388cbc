#include "DisplayChoice.h"

#include <algorithm>

namespace bimzel {

namespace {

// Also a list the toolkit tries in turn ("wayland;xcb"): its first entry is what it would run on.
bool isWayland(const std::string &platform)
{
    return platform.rfind("wayland", 0) == 0;
}

bool isX11(const std::string &platform)
{
    return platform.rfind("xcb", 0) == 0;
}

// Leading and trailing white space and line breaks go: the line stays one line.
std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    std::string kept = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    std::replace_if(
        kept.begin(), kept.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return kept;
}

std::string noX11Line(const DisplayFacts &facts, bool waylandSession)
{
    std::string line = facts.xDisplay.empty() ? "bimzel: cannot open an X display: DISPLAY is not set"
                                              : "bimzel: cannot open X display '" + facts.xDisplay + "'";
    if (const std::string reason = trimmed(facts.xRefusal); !reason.empty())
        line += ": " + reason;
    if (waylandSession)
        line += "; in a Wayland session the program needs Xwayland (Wayland lets no program place its windows)";
    return line;
}

} // namespace

DisplayChoice chooseDisplay(const DisplayFacts &facts)
{
    if (isWayland(facts.platformOption))
        return {{},
                "bimzel: cannot run on the Wayland platform, which lets no program place its windows; it needs "
                "X11 (Xwayland in a Wayland session)"};
    const std::string &chosen = facts.platformOption.empty() ? facts.platformVariable : facts.platformOption;
    // A Wayland choice in the environment is the session's, made for every program, not this program's.
    if (!chosen.empty() && !isX11(chosen) && !isWayland(chosen))
        return {};
    const bool waylandSession = !facts.waylandDisplay.empty() || isWayland(facts.platformVariable);
    if (!facts.xReachable)
        return {{}, noX11Line(facts, waylandSession)};
    // Named, so that a toolkit that would pick Wayland in a Wayland session runs on X11 instead.
    return {facts.platformOption.empty() && !isX11(facts.platformVariable) ? "xcb" : "", {}};
}

} // namespace bimzel
