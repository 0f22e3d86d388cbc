#pragma once

class TForm1;

// Shows picture windows as fast as the window manager maps them (see ShowFlow): at once while it keeps up,
// in turn when many come together.
namespace ShowPacer {

void show(TForm1 *window, bool activate);
// Shows at once the windows waiting for the next turn of the event loop: the burst is complete.
void showNow();
// True while windows of a burst wait to be shown: the windows already up hold still meanwhile.
bool holdsMoves();

} // namespace ShowPacer
