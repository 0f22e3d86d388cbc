#pragma once

#include <string>

// An "Error" box above the picture windows, owned by the active window, its lines cut to fit the screen; the whole
// text on stderr when the process has one (started from a script with stderr redirected, say).
void showError(const std::wstring &message);

// A handler failed while the message loop runs. The box opens once that handler has returned, so that a timer
// that failed keeps ticking meanwhile; while one box for a source is pending or open, its further failures
// open none.
void reportError(const void *source, const std::wstring &message);

// The box for a failure before the program could run: "Application Error", task-modal, its text cut to fit the screen
// as the "Error" box's is; and the line for stderr, whole. Returns the exit code the program ends with.
int showStartupError(const std::wstring &text, const std::wstring &line);
