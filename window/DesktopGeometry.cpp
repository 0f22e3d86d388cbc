#include "DesktopGeometry.h"

#include "Desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace DesktopGeometry {

bimzel::DesktopRect DesktopRect()
{
    std::vector<bimzel::ScreenPixels> screens;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const double scale = screen->devicePixelRatio();
        // With a scale factor Qt reports whole logical units; the device pixels behind them are whole, so round
        // back to those. (X11 screens have no pixel ratio of their own: the whole ratio is the scale factor.)
        const auto pixels = [scale](int units) { return int(std::lround(units * scale)); };
        screens.push_back(
            {pixels(logical.x()), pixels(logical.y()), pixels(logical.width()), pixels(logical.height()), scale});
    }
    return bimzel::DesktopRectOf(screens);
}

} // namespace DesktopGeometry
