#pragma once

class QObject;

// Shows picture windows as fast as the window manager maps them (see ShowFlow): at once while it keeps up,
// in turn when many come together.
namespace ShowPacer {

// What the pacer asks of a window: to be made, to be shown, and whether the window manager has taken it on.
class Window {
public:
    // Every window due is made before any is shown: where the toolkit makes them, it waits on the server a few
    // times for each.
    virtual void makeWindow() = 0;
    virtual void showWindow(bool activate) = 0;
    // True once the window manager has mapped the window, or when it is no longer to be shown.
    virtual bool mappedOrHidden() const = 0;

protected:
    ~Window() = default;
};

// `lifetime`: the window's object, which the pacer stops waiting for once it is destroyed.
void show(Window *window, QObject *lifetime, bool activate);
// Shows at once the windows waiting for the next turn of the event loop: the burst is complete.
void showNow();
// True while windows of a burst wait to be shown: the windows already up hold still meanwhile.
bool holdsMoves();

} // namespace ShowPacer
