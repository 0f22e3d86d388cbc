#pragma once

#include <stdexcept>
#include <string>

// Where an error is raised is found from the return address of a function that is never inlined.
#if defined(_MSC_VER)
#include <intrin.h>
#define BIMZEL_NOINLINE __declspec(noinline)
#define BIMZEL_RETURN_ADDRESS() _ReturnAddress()
#else
#define BIMZEL_NOINLINE __attribute__((noinline))
#define BIMZEL_RETURN_ADDRESS() __builtin_return_address(0)
#endif

namespace bimzel {

// The program's errors carry their class name and the code address they were raised from, both of which the
// start-up failure box reports.
class Exception : public std::runtime_error {
public:
    Exception(const char *className, const std::string &message, const void *raiseAddress)
        : std::runtime_error(message), m_className(className), m_raiseAddress(raiseAddress)
    {
    }
    const char *className() const { return m_className; }
    const void *raiseAddress() const { return m_raiseAddress; }

private:
    const char *m_className;
    const void *m_raiseAddress;
};

class EConvertError : public Exception {
public:
    EConvertError(const std::string &message, const void *raiseAddress)
        : Exception("EConvertError", message, raiseAddress)
    {
    }
};

class ETooManyWindows : public Exception {
public:
    ETooManyWindows(const std::string &message, const void *raiseAddress)
        : Exception("ETooManyWindows", message, raiseAddress)
    {
    }
};

} // namespace bimzel
