#pragma once

#include <cstdint>
#include <string>

namespace bimzel {

// The text of the box that ends a failed start: class, module, address within the module, message with a final ".".
// Lines end in CR LF, so that the box's text can be copied as it is into any editor on either platform.
std::string startupErrorText(const std::string &className, const std::string &moduleName, std::uint32_t address,
                             const std::string &message);

// The same text folded onto one line, for stderr.
std::string oneLine(const std::string &text);

} // namespace bimzel
