#pragma once

#include "Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
namespace x11 {
class X11Mover;
}

// Moves a top-level window in logical units and remembers where it is: through the X server where the program
// runs on X11, through the toolkit elsewhere.
class WindowMover {
public:
    // `unmapped` runs when the display server unmaps the window while the program moves it.
    WindowMover(QWidget *window, std::function<void()> unmapped);
    ~WindowMover();

    // From now on the window is one the program made on the X server itself (x11::PictureWindow), which the
    // toolkit does not know; until then it stands where the toolkit's window was placed.
    void track(std::uint32_t id, bimzel::Point devicePosition);

    // Where the window stands, as the program keeps it: the display server may be a move or two behind.
    bimzel::Point position() const;
    // Whether a tick may step the window now: a display server that is slow to answer holds it back, and a move it
    // will never answer is asked again meanwhile.
    bool readyToStep();
    // A tick's step, or (`step` false) a place the user dragged the window to.
    void moveTo(bimzel::Point position, bool step);
    // True while the window is on the screen, with a position of its own to move from.
    bool onScreen() const;

private:
    QWidget *m_window;
    std::function<void()> m_unmapped;
    std::unique_ptr<x11::X11Mover> m_x11;
};
