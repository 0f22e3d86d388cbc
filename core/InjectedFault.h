#pragma once

// Test builds only (BIMZEL_FAULT_SWITCH): lets a test make one handler fail while the event loop runs.
// BIMZEL_FAULT=tick fails the first window's 50th tick; BIMZEL_FAULT=tick:N fails every 50th tick, N times, so
// that a test sees what a source that keeps failing does. Never in a program that ships.
#ifdef BIMZEL_FAULT_SWITCH

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace bimzel {

inline void injectedFault(const char *where)
{
    static int calls = 0;
    const char *wanted = std::getenv("BIMZEL_FAULT");
    const std::size_t length = std::strlen(where);
    if (!wanted || std::strncmp(wanted, where, length) != 0)
        return;
    int times = 1;
    if (wanted[length] == ':')
        times = std::atoi(wanted + length + 1);
    else if (wanted[length] != '\0')
        return;
    ++calls;
    if (calls % 50 == 0 && calls / 50 <= times)
        throw std::runtime_error(std::string("Injected fault in a ") + where);
}

} // namespace bimzel

#endif
