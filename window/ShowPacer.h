#pragma once

class QWidget;

// Shows top-level windows as fast as the window manager maps them (see ShowFlow): at once while it keeps up,
// in turn when many come together.
namespace ShowPacer {

void show(QWidget *window, bool activate);

} // namespace ShowPacer
