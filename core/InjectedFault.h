#pragma once

// Test builds only (BIMZEL_FAULT_SWITCH): lets a test make one handler fail while the event loop runs.
// BIMZEL_FAULT=tick fails the first window's 50th tick. Never in a program that ships.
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
    if (wanted && std::strcmp(wanted, where) == 0 && ++calls == 50)
        throw std::runtime_error(std::string("Injected fault in a ") + where);
}

} // namespace bimzel

#endif
