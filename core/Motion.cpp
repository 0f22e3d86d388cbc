#include "Motion.h"

#include "Tunables.h"

namespace bimzel {

Motion nextMotion(Motion m, int Width, int Height, const DesktopRect &desktop)
{
    m.Left += StepUnits * m.dirX;
    m.Top += StepUnits * m.dirY;
    // Whole numbers widened exactly and compared with the single-precision edges; equality never turns. Left and top
    // come first, so a window wider or taller than the desktop always ends up heading left or up.
    if (double(desktop.Left) > double(m.Left))
        m.dirX = 1;
    if (double(desktop.Top) > double(m.Top))
        m.dirY = 1;
    if (double(m.Left) + Width > double(desktop.Right))
        m.dirX = -1;
    if (double(m.Top) + Height > double(desktop.Bottom))
        m.dirY = -1;
    return m;
}

} // namespace bimzel
