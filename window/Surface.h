#pragma once

#include "FormLogic.h"
#include "ShowPacer.h"

#include <QObject>
#include <cstdint>
#include <functional>

class QIcon;

// What puts one window's picture on the screen and hands its input on: a window the program makes on the X
// server itself (PictureSurface), or the toolkit's own (ToolkitSurface) where the display cannot show the first.
// TForm1 speaks to either through this alone, so that it reads the same whichever the display gives.
class Surface : public QObject, public ShowPacer::Window {
public:
    // Pointer positions in logical units for the handlers, and in device pixels for the double-click rule, each
    // worked out once from what the display server gave; times are the server's, in milliseconds.
    struct Input {
        std::function<void(bimzel::MouseButton button, bimzel::Point logical, bimzel::Point device,
                           std::uint32_t timeMs)>
            pressed;
        std::function<void(bimzel::Point logical, bimzel::Point device, bimzel::MouseButtons held)> moved;
        std::function<void(bimzel::MouseButton button)> released;
        // The window manager asked to close a window the toolkit does not know; the toolkit's own windows get
        // their close event instead.
        std::function<void()> closeRequested;
    };

    Surface();
    ~Surface() override = default;

    // The X window that shows the picture, or 0 when none has been made yet.
    virtual std::uint32_t id() const = 0;
    // Before the window is first shown: it is not to be listed on the taskbar.
    virtual void keepOffTaskbar() = 0;
    // The window is about to stand at `position`: on a screen of another scale it takes that screen's size and
    // picture in the same step.
    virtual void goingTo(bimzel::Point position) = 0;
    virtual void setIcon(const QIcon &icon) = 0;
    // A notice from the display server addressed to the toolkit's window.
    virtual void nativeEvent(const QByteArray &eventType, void *message) = 0;
    // False where the display server draws the picture and the toolkit's window is never shown.
    virtual bool paintedByToolkit() const = 0;

protected:
    // The compositor came or went: what the window's outline is cut to may change.
    virtual void compositorChanged() = 0;
    // Without a compositor nothing blends the soft edges in: the drawn outline is cut to the picture too.
    static bool cutOutline();
};
