#pragma once

#include <cstdint>
#include <string>

namespace bimzel {

class Exception;

// The text of the box that ends a failed start: class, module, address within the module, message with a final ".".
// Lines end in CR LF, as the box has always shown them.
std::string StartupErrorText(const std::string &className, const std::string &moduleName, std::uint32_t address,
                             const std::string &message);

// Where the error was raised, relative to the load address of the module holding that code.
std::uint32_t ModuleOffset(const void *codeAddress);

// The same text folded onto one line, for stderr.
std::string OneLine(const std::string &text);

} // namespace bimzel
