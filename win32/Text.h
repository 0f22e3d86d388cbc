#pragma once

#include <string>

// The shared core speaks UTF-8; Windows speaks UTF-16.
std::string utf8(const std::wstring &text);
std::wstring wide(const std::string &text);
