/*
 * Checks DesktopLayout, which is built from screens given in device pixels with a scale each. It
 * lays them out as one desktop in logical units, with each screen's size divided by its scale, and
 * maps points to and from device pixels. It also maps between device pixels and toolkit
 * coordinates, which keep each screen's device origin but scale the offset inside it. A second
 * test moves a window with nextMotion across the layout's rectangle and checks where it lands in
 * device pixels.
 */
#include "DesktopLayout.h"
#include "Motion.h"
#include "Tunables.h"

#include <algorithm>
#include <cmath>

#include <QSet>
#include <QTest>

using bimzel::DesktopLayout;
using bimzel::Point;

// The desktop of several screens in logical units, and the mapping to and from device pixels.
class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void windowsOnTheirScreens_data();
    void windowsOnTheirScreens();
};

namespace {

// Reads groups of five values: x, y, width, height and scale. A trailing incomplete group is
// dropped by the loop condition.
std::vector<bimzel::ScreenPixels> Screens(const QList<double> &values)
{
    std::vector<bimzel::ScreenPixels> screens;
    for (qsizetype i = 0; i + 4 < values.size(); i += 5)
        screens.push_back({int(values[i]), int(values[i + 1]), int(values[i + 2]), int(values[i + 3]), values[i + 4]});
    return screens;
}

} // namespace

void TestDesktop::layout_data()
{
    QTest::addColumn<QList<double>>("screens");      // x, y, width, height in device pixels, then the scale
    QTest::addColumn<QList<float>>("rect");          // left, top, right, bottom
    QTest::addColumn<QList<int>>("logicalToDevice"); // logical x, y, then device x, y
    QTest::addColumn<QList<int>>("toolkitToDevice"); // toolkit x, y, then device x, y

    // At 1.75 the logical width is 1920 / 1.75 ≈ 1097.14. Points are rounded to nearest, so
    // logical 1097 maps to device 1919.75, which rounds to 1920, and device 1920 maps back to
    // 1097.
    QTest::newRow("one screen at 175 %") << QList<double>{0, 0, 1920, 1080, 1.75}
                                         << QList<float>{0, 0, float(1920 / 1.75), float(1080 / 1.75)}
                                         << QList<int>{100, 100, 175, 175, 1097, 0, 1920, 0}
                                         << QList<int>{100, 100, 175, 175};
    QTest::newRow("side by side at 200 %")
        << QList<double>{0, 0, 1280, 1024, 2, 1280, 0, 1024, 768, 2} << QList<float>{0, 0, 1152, 512}
        << QList<int>{700, 10, 1400, 20} << QList<int>{1290, 5, 1300, 10, 100, 5, 200, 10};
    QTest::newRow("side by side at 100 % and 200 %")
        << QList<double>{0, 0, 1280, 1024, 1, 1280, 0, 1024, 768, 2} << QList<float>{0, 0, 1792, 1024}
        << QList<int>{1279, 500, 1279, 500, 1280, 0, 1280, 0, 1290, 10, 1300, 20, 1791, 383, 2302, 766}
        << QList<int>{1290, 5, 1300, 10};
    QTest::newRow("stacked at 100 % and 200 %")
        << QList<double>{0, 0, 1920, 1080, 1, 0, 1080, 3840, 2160, 2} << QList<float>{0, 0, 1920, 2160}
        << QList<int>{10, 1079, 10, 1079, 10, 1090, 20, 1100} << QList<int>{10, 1090, 20, 1100};
    QTest::newRow("three in a row, the middle at 200 %")
        << QList<double>{0, 0, 1000, 800, 1, 1000, 0, 1000, 800, 2, 2000, 0, 1000, 800, 1}
        << QList<float>{0, 0, 2500, 800} << QList<int>{1499, 10, 1998, 20, 1600, 10, 2100, 10}
        << QList<int>{1250, 10, 1500, 20, 2100, 10, 2100, 10};
    QTest::newRow("left of the origin at 150 %, shifted down")
        << QList<double>{0, 0, 1920, 1080, 1, -1500, 300, 1500, 900, 1.5} << QList<float>{-1000, 0, 1920, 1080}
        << QList<int>{-1000, 300, -1500, 300, -10, 310, -15, 315} << QList<int>{-1500, 400, -1500, 450};
    // The lone screen's logical origin is its device origin divided by 2, here 50, 25. The
    // rectangle still reaches 0, 0, and that point maps to device 0, 0.
    QTest::newRow("no screen at the origin") << QList<double>{100, 50, 800, 600, 2} << QList<float>{0, 0, 450, 325}
                                             << QList<int>{50, 25, 100, 50, 0, 0, 0, 0} << QList<int>{100, 50, 100, 50};
    QTest::newRow("a screen touching no other")
        << QList<double>{0, 0, 1000, 800, 1, 2000, 0, 1000, 800, 2} << QList<float>{0, 0, 1500, 800}
        << QList<int>{1100, 10, 2200, 20} << QList<int>{2100, 10, 2200, 20};
}

void TestDesktop::layout()
{
    QFETCH(QList<double>, screens);
    QFETCH(QList<float>, rect);
    QFETCH(QList<int>, logicalToDevice);
    QFETCH(QList<int>, toolkitToDevice);

    const DesktopLayout layout(Screens(screens));
    const bimzel::DesktopRect r = layout.rect();
    // The rectangle's edges are floats and are compared exactly.
    QCOMPARE((QList<float>{r.Left, r.Top, r.Right, r.Bottom}), rect);
    for (qsizetype i = 0; i + 3 < logicalToDevice.size(); i += 4) {
        const Point logical{logicalToDevice[i], logicalToDevice[i + 1]};
        const Point device{logicalToDevice[i + 2], logicalToDevice[i + 3]};
        // Each listed pair must map both ways, so the mapping round-trips at these points.
        QCOMPARE(layout.toDevice(logical), device);
        QCOMPARE(layout.toLogical(device), logical);
    }
    for (qsizetype i = 0; i + 3 < toolkitToDevice.size(); i += 4) {
        const Point toolkit{toolkitToDevice[i], toolkitToDevice[i + 1]};
        const Point device{toolkitToDevice[i + 2], toolkitToDevice[i + 3]};
        QCOMPARE(layout.toolkitToDevice(toolkit), device);
        QCOMPARE(layout.deviceToToolkit(device), toolkit);
    }
}

// Windows gliding across side-by-side screens of different scales, each at the size and place in device pixels of
// the screen its corner is on: crossing either way, a window that stands on a screen in logical units stands on its
// pixels at its size, but for a step; with the scaled screen gone, every window is at the scale of the one left.
void TestDesktop::windowsOnTheirScreens_data()
{
    QTest::addColumn<QList<double>>("screens");
    QTest::newRow("200 % and 100 %") << QList<double>{0, 0, 1920, 1080, 2, 1920, 0, 1920, 1080, 1};
    QTest::newRow("100 % and 150 %") << QList<double>{0, 0, 1920, 1080, 1, 1920, 0, 1920, 1080, 1.5};
    QTest::newRow("100 % and a shorter 200 %") << QList<double>{0, 0, 1280, 1024, 1, 1280, 0, 1024, 768, 2};
    QTest::newRow("the scaled screen removed") << QList<double>{0, 0, 1920, 1080, 1};
}

void TestDesktop::windowsOnTheirScreens()
{
    QFETCH(QList<double>, screens);
    const std::vector<bimzel::ScreenPixels> pixels = Screens(screens);
    const DesktopLayout layout(pixels);
    const bimzel::DesktopRect desktop = layout.rect();
    QSet<double> scalesSeen;
    // Two runs: one from the origin and one from halfway across and a third of the way down.
    for (const Point start : {Point{0, 0}, Point{int(desktop.Right) / 2, int(desktop.Bottom) / 3}}) {
        bimzel::Motion m{start.x, start.y, 1, 1};
        for (int tick = 0; tick < 5000; ++tick) {
            m = bimzel::nextMotion(m, bimzel::WindowWidth, bimzel::WindowHeight, desktop);
            double left = 0; // the screens lie side by side from the origin, their tops at 0
            for (const bimzel::ScreenPixels &s : pixels) {
                const double width = s.width / s.scale, height = s.height / s.scale;
                // The window counts as on a screen only when it lies wholly within that screen's
                // logical extent. Each screen's extent is its device size divided by its scale,
                // with the screens placed left to right.
                const bool onIt = m.Left >= left && m.Left + bimzel::WindowWidth <= left + width && m.Top >= 0 &&
                                  m.Top + bimzel::WindowHeight <= height;
                // The next screen's left edge is advanced before the continue, so screens the
                // window is not on still move it along.
                left += width;
                if (!onIt)
                    continue;
                const Point at = layout.toDevice({m.Left, m.Top});
                const double scale = layout.scaleAt({m.Left, m.Top});
                // The window's device size is its logical size times the scale found at its
                // corner, rounded to nearest.
                const int w = int(std::lround(bimzel::WindowWidth * scale));
                const int h = int(std::lround(bimzel::WindowHeight * scale));
                // One motion step, scaled by the screen's factor and rounded up, is the slack
                // allowed past the screen's right and bottom edges.
                const int step = int(std::ceil(bimzel::StepUnits * s.scale));
                QCOMPARE(scale, s.scale);
                QVERIFY2(at.x >= s.x && at.y >= s.y && at.x + w <= s.x + s.width + step &&
                             at.y + h <= s.y + s.height + step,
                         qPrintable(QStringLiteral("%1, %2 at %3 %").arg(at.x).arg(at.y).arg(scale * 100)));
                scalesSeen.insert(scale);
            }
        }
    }
    // Every screen must have held the whole window at some tick, so each screen's scale was seen.
    // With one screen left, that is the single scale 1.
    QCOMPARE(scalesSeen.size(), qsizetype(pixels.size()));
}

namespace QTest {
// Lets QCOMPARE print a Point as "x, y" when it fails. QTest frees the string with delete[], hence
// qstrdup.
template <> char *toString(const Point &p)
{
    return qstrdup(QByteArray::number(p.x) + ", " + QByteArray::number(p.y));
}
} // namespace QTest

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
