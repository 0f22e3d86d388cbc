/*
 * Turns one picture window's events into its heading, its timer state and its drag, and picks
 * where and which way a newly opened window starts. A drag begins with the first press and records
 * the pointer's offset from the window's corner. It ends only through a release of the button that
 * started it, a move that shows that button up, or pointerLost.
 */
#include "FormLogic.h"

#include "Motion.h"

namespace bimzel {

void FormLogic::formCreate()
{
    dirX = 1;
    dirY = 1;
}

Point FormLogic::tick(Point position, int width, int height, const DesktopRect &desktop)
{
    // The step and any turn come from nextMotion. Only the new heading is kept here; the position
    // is returned for the caller to apply.
    const Motion next = nextMotion({position.x, position.y, dirX, dirY}, width, height, desktop);
    dirX = next.dirX;
    dirY = next.dirY;
    return {next.Left, next.Top};
}

void FormLogic::mouseDown(MouseButton button, Point pointer, Point window)
{
    m_timerEnabled = false;
    if (button == MouseButton::Right) {
        dirX = -dirX;
        dirY = -dirY;
    }
    if (!m_drag)
        m_drag = Drag{button, {pointer.x - window.x, pointer.y - window.y}};
}

void FormLogic::doubleClick(MouseButton button, Point pointer, Point window)
{
    // The second call finds the drag the first one started, so only the reversal repeats. m_drag
    // is always set after mouseDown, which the dereference below relies on.
    mouseDown(button, pointer, window);
    mouseDown(button, pointer, window);
    if (button == MouseButton::Left)
        m_drag->spawnOnRelease = true;
}

FormLogic::DragEnd FormLogic::released(MouseButton button)
{
    if (!m_drag || m_drag->button != button)
        return {};
    const bool spawn = m_drag->spawnOnRelease;
    m_drag.reset();
    return {true, spawn};
}

FormLogic::DragEnd FormLogic::pointerLost()
{
    if (!m_drag)
        return {};
    m_drag.reset();
    return {true, false};
}

FormLogic::Follow FormLogic::pointerMoved(Point pointer, MouseButtons held)
{
    if (!m_drag)
        return {};
    // This ends with spawn false, as pointerLost does.
    if (!(held & buttonBit(m_drag->button)))
        return {std::nullopt, pointerLost()};
    return {Point{pointer.x - m_drag->grabOffset.x, pointer.y - m_drag->grabOffset.y}, {}};
}

Spawn spawnPlace(const std::function<DesktopRect()> &desktop, int width, int height, RandomSource &random)
{
    Spawn spawn;
    spawn.dirX = randomDirection(random);
    spawn.dirY = randomDirection(random);
    const DesktopRect across = desktop();
    spawn.position.x = randomPosition(across.Left, across.Right, width, random);
    // Read again: a screen may have changed between the two reads, and each axis is placed by the desktop as it is
    // when that axis is drawn.
    const DesktopRect down = desktop();
    spawn.position.y = randomPosition(down.Top, down.Bottom, height, random);
    return spawn;
}

} // namespace bimzel
