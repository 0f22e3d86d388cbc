#include "DesktopGeometry.h"

#include "DesktopLayout.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <cmath>

namespace {

bimzel::DesktopLayout measure()
{
    std::vector<bimzel::ScreenPixels> screens;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect toolkit = screen->geometry();
        const double scale = screen->devicePixelRatio();
        // The toolkit keeps a screen's origin in device pixels and scales only its extent, which it rounds to
        // whole units; the device pixels behind them are whole, so round back to those. (X11 screens have no
        // pixel ratio of their own: the whole ratio is the scale factor.)
        const auto pixels = [scale](int units) { return int(std::lround(units * scale)); };
        screens.push_back({toolkit.x(), toolkit.y(), pixels(toolkit.width()), pixels(toolkit.height()), scale});
    }
    return bimzel::DesktopLayout(screens);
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

    const bimzel::DesktopLayout &layout()
    {
        if (!m_known) {
            m_layout = measure();
            m_known = true;
        }
        return m_layout;
    }

private:
    void watch(QScreen *screen)
    {
        forget();
        connect(screen, &QScreen::geometryChanged, this, &MeasuredDesktop::forget);
    }
    void forget() { m_known = false; }

    bimzel::DesktopLayout m_layout;
    bool m_known = false;
};

} // namespace

namespace DesktopGeometry {

const bimzel::DesktopLayout &layout()
{
    static QPointer<MeasuredDesktop> desktop;
    if (!desktop)
        desktop = new MeasuredDesktop(qGuiApp);
    return desktop->layout();
}

bimzel::DesktopRect desktopRect()
{
    return layout().rect();
}

QPoint toolkitPosition(bimzel::Point logical)
{
    const bimzel::DesktopLayout &screens = layout();
    const bimzel::Point toolkit = screens.deviceToToolkit(screens.toDevice(logical));
    return {toolkit.x, toolkit.y};
}

bimzel::Point logicalPosition(QPoint toolkit)
{
    const bimzel::DesktopLayout &screens = layout();
    return screens.toLogical(screens.toolkitToDevice({toolkit.x(), toolkit.y()}));
}

} // namespace DesktopGeometry
