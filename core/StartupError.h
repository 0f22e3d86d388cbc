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

// The text as a box shows it: UTF-8 as it stands, and each byte that is not part of UTF-8 (an argument given in
// another encoding) as \xFF, where it would otherwise show as a replacement character.
std::string visibleText(const std::string &text);

} // namespace bimzel
