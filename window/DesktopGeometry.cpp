#include "DesktopGeometry.h"

#include "Desktop.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <cmath>

namespace {

bimzel::DesktopRect Measure()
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

// Every window reads the rectangle on every step, and it changes only when a screen comes, goes or changes.
class MeasuredDesktop : public QObject {
public:
    explicit MeasuredDesktop(QObject *parent) : QObject(parent)
    {
        connect(qGuiApp, &QGuiApplication::screenAdded, this, &MeasuredDesktop::watch);
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, &MeasuredDesktop::forget);
        for (QScreen *screen : QGuiApplication::screens())
            watch(screen);
    }

    bimzel::DesktopRect rect()
    {
        if (!m_known) {
            m_rect = Measure();
            m_known = true;
        }
        return m_rect;
    }

private:
    void watch(QScreen *screen)
    {
        forget();
        connect(screen, &QScreen::geometryChanged, this, &MeasuredDesktop::forget);
    }
    void forget() { m_known = false; }

    bimzel::DesktopRect m_rect;
    bool m_known = false;
};

} // namespace

namespace DesktopGeometry {

bimzel::DesktopRect DesktopRect()
{
    static QPointer<MeasuredDesktop> desktop;
    if (!desktop)
        desktop = new MeasuredDesktop(qGuiApp);
    return desktop->rect();
}

} // namespace DesktopGeometry
