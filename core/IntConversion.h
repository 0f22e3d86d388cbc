#pragma once

#include <string>

namespace bimzel {

// Text to a signed 32-bit integer: leading spaces, one sign, decimal or hexadecimal after "$", "x", "X", "0x" or
// "0X". Throws EConvertError("'<text>' is not a valid integer value") for anything else.
int StrToInt(const std::string &text);

} // namespace bimzel
