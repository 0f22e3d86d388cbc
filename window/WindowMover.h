#pragma once

#include <QPoint>
#include <memory>

class QWidget;

// Moves a top-level window and remembers where it is. On X11 at most one move per window, and a few hundred for
// all windows together, are in flight to the X server and window manager: moves asked for meanwhile only update
// the position the next request carries, so an overloaded desktop shows fewer updates at the same speed instead
// of a growing queue.
class WindowMover {
public:
    // How often a moving window steps; about the floor a desktop's timers have always had.
    static constexpr int TickMilliseconds = 10;

    static std::unique_ptr<WindowMover> For(QWidget *window);
    virtual ~WindowMover() = default;

    virtual QPoint position() const = 0;
    virtual void moveTo(QPoint position) = 0;
};
