#pragma once

#include <string>

// An "Error" box above the picture windows, owned by the active window; the same text on stderr when the
// process has one (started from a script with stderr redirected, say).
void showError(const std::wstring &message);

// The box for a failure before the program could run: "Application Error", task-modal, the same text on
// stderr. Returns the exit code the program ends with.
int showStartupError(const std::wstring &message);
