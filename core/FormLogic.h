#pragma once

#include "Geometry.h"
#include "Placement.h"

#include <functional>
#include <optional>

namespace bimzel {

enum class MouseButton { Left, Right, Middle };

// Buttons held down, as a set.
using MouseButtons = unsigned;
constexpr MouseButtons buttonBit(MouseButton button)
{
    return 1u << static_cast<unsigned>(button);
}

// What one picture window's handlers decide, over plain values in logical units. A window layer feeds it the
// events and carries out the outcome: it moves the window, switches its timer to timerEnabled() and opens a
// window when told to.
class FormLogic {
public:
    int dirX = 1;
    int dirY = 1;

    bool timerEnabled() const { return m_timerEnabled; }
    bool dragging() const { return m_drag.has_value(); }

    // The creation handler: every window starts heading right and down.
    void formCreate();

    // One tick from where the window stands: the step, and a turn on every axis where it ran past an edge.
    Point tick(Point position, int width, int height, const DesktopRect &desktop);

    // A press on the picture: the window stops, and the right button reverses it. From then on it follows the
    // pointer, keeping the grab offset, until that button is released or the window loses the pointer. A second
    // press while one is held starts no second drag.
    void mouseDown(MouseButton button, Point pointer, Point window);
    // The second press of a double-click, which counts twice, once as such and once as a plain press: a right
    // double-click reverses three times in all. A left one opens a window once released.
    void doubleClick(MouseButton button, Point pointer, Point window);
    // The release handler: the timer runs again. A running timer is left alone.
    void mouseUp() { m_timerEnabled = true; }

    struct DragEnd {
        bool ended = false; // the release handler is to run
        bool spawn = false; // and then a window is to open
    };
    // A button came up: ends the drag that button started.
    DragEnd released(MouseButton button);
    // The window lost the pointer without seeing the release (the grab was broken, or the window was hidden):
    // the drag ends as if released, but a double-click that never came to its release opens nothing.
    DragEnd pointerLost();

    struct Follow {
        std::optional<Point> moveTo;
        DragEnd end;
    };
    // The pointer moved with `held` buttons down: where the dragged window goes. A move that shows the drag's
    // button up means its release went elsewhere: the window lost the pointer.
    Follow pointerMoved(Point pointer, MouseButtons held);

private:
    struct Drag {
        MouseButton button;
        Point grabOffset;
        bool spawnOnRelease = false;
    };
    std::optional<Drag> m_drag;
    bool m_timerEnabled = true;
};

// Where and which way a new window starts: a random diagonal heading, and a place that keeps a window of the
// spawning window's size wholly on the desktop. The draws come in the order dirX, dirY, left, top: the order of
// the random draws is part of the behaviour. The desktop is read once for each axis, since a screen may change between
// the two reads.
struct Spawn {
    int dirX = 1;
    int dirY = 1;
    Point position;
};
Spawn spawnPlace(const std::function<DesktopRect()> &desktop, int width, int height, RandomSource &random);

} // namespace bimzel
