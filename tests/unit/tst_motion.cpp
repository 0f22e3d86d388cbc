/*
 * Checks nextMotion, which moves a window five units along each heading and reverses a heading
 * once the moved window lies past a desktop edge. It also checks DesktopLayout, which merges
 * screen rectangles into one desktop in scaled units. step covers single ticks, including
 * fractional edges from scaled or offset desktops. Two loop tests follow a window over many ticks:
 * one wider than the desktop, one dropped past its right edge. desktopOfScreens packs flat lists
 * of four numbers into ScreenPixels and compares the merged rectangle's edges.
 */
#include "DesktopLayout.h"
#include "Motion.h"

#include <QTest>

using bimzel::DesktopRect;
using bimzel::Motion;

class TestMotion : public QObject {
    Q_OBJECT
private slots:
    void step_data();
    void step();
    void wideWindowDriftsLeft();
    void droppedOutsideWalksBack();
    void desktopOfScreens_data();
    void desktopOfScreens();
};

void TestMotion::step_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("dirX");
    QTest::addColumn<int>("dirY");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Rows use a QRectF, which step converts into the edge form DesktopRect takes.
    QTest::addColumn<QRectF>("desktop");      // its right and bottom edges are x + width and y + height
    QTest::addColumn<QList<int>>("expected"); // left, top, dirX, dirY

    const QRectF hd(0, 0, 1920, 1080);
    // The rows pin the turn rule: the moved window turns only when strictly past an edge. Left 5
    // heading left reaches 0 and keeps going, while left 2 reaches -3 and turns.
    QTest::newRow("free flight") << 100 << 100 << 1 << 1 << 150 << 137 << hd << QList<int>{105, 105, 1, 1};
    QTest::newRow("up-left") << 100 << 100 << -1 << -1 << 150 << 137 << hd << QList<int>{95, 95, -1, -1};
    QTest::newRow("past left edge turns") << 2 << 100 << -1 << 1 << 150 << 137 << hd << QList<int>{-3, 105, 1, 1};
    QTest::newRow("past top edge turns") << 100 << 2 << 1 << -1 << 150 << 137 << hd << QList<int>{105, -3, 1, 1};
    QTest::newRow("on left edge keeps going") << 5 << 100 << -1 << 1 << 150 << 137 << hd << QList<int>{0, 105, -1, 1};
    // 1765 + 5 = 1770, and 1770 + 150 = 1920 touches the right edge without passing it, so the
    // heading stays.
    QTest::newRow("right edge reached exactly")
        << 1765 << 100 << 1 << 1 << 150 << 137 << hd << QList<int>{1770, 105, 1, 1};
    // 1775 + 150 = 1925 passes 1920, so the heading turns; the position itself is not clamped.
    QTest::newRow("right edge passed") << 1770 << 100 << 1 << 1 << 150 << 137 << hd << QList<int>{1775, 105, -1, 1};
    QTest::newRow("bottom edge reached exactly")
        << 100 << 938 << 1 << 1 << 150 << 137 << hd << QList<int>{105, 943, 1, 1};
    // 948 + 137 = 1085 passes 1080; at 943 the bottom lands exactly on the edge and the window
    // goes on.
    QTest::newRow("bottom edge passed") << 100 << 943 << 1 << 1 << 150 << 137 << hd << QList<int>{105, 948, 1, -1};
    QTest::newRow("corner turns both") << 1770 << 943 << 1 << 1 << 150 << 137 << hd << QList<int>{1775, 948, -1, -1};
    QTest::newRow("top-left corner turns both") << 3 << 4 << -1 << -1 << 150 << 137 << hd << QList<int>{-2, -1, 1, 1};
    // 1920 pixels at 175 %: the right edge is 1097.142857, so 947 + 150 = 1097 is still inside and 1102 is not.
    const QRectF scaled(0, 0, 1097.142857, 617.142857);
    QTest::newRow("fractional right edge inside")
        << 942 << 100 << 1 << 1 << 150 << 137 << scaled << QList<int>{947, 105, 1, 1};
    QTest::newRow("fractional right edge passed")
        << 947 << 100 << 1 << 1 << 150 << 137 << scaled << QList<int>{952, 105, -1, 1};
    // The desktop starts at -0.5: a left of 0 stays inside and the heading holds, while -1 passes
    // the edge and turns.
    const QRectF offset(-0.5, -0.5, 1000, 1000);
    QTest::newRow("fractional left edge passed")
        << 5 << 100 << -1 << 1 << 150 << 137 << offset << QList<int>{0, 105, -1, 1};
    QTest::newRow("fractional left edge beyond")
        << 4 << 100 << -1 << 1 << 150 << 137 << offset << QList<int>{-1, 105, 1, 1};
}

void TestMotion::step()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, dirX);
    QFETCH(int, dirY);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QRectF, desktop);
    QFETCH(QList<int>, expected);

    // DesktopRect takes edges, not a size, so the right and bottom come from QRectF::right() and
    // bottom().
    const DesktopRect rect{float(desktop.left()), float(desktop.top()), float(desktop.right()),
                           float(desktop.bottom())};
    const Motion next = bimzel::nextMotion({left, top, dirX, dirY}, width, height, rect);
    // The extra parentheses keep the brace list's commas from splitting the macro arguments.
    QCOMPARE((QList<int>{next.Left, next.Top, next.dirX, next.dirY}), expected);
}

void TestMotion::wideWindowDriftsLeft()
{
    // Wider than the desktop and over both its edges: both horizontal tests fire and the right one wins, whichever
    // way the window was heading.
    const DesktopRect narrow{0, 0, 100, 1000};
    // First tick: left -10 heading right goes to -5, which lies past the left edge and, at -5 +
    // 150 = 145, past the right edge of 100. The right edge wins, so every later tick moves 5
    // units left.
    Motion m{-10, 100, 1, 1};
    for (int tick = 0; tick < 8; ++tick) {
        m = bimzel::nextMotion(m, 150, 137, narrow);
        QCOMPARE(m.dirX, -1);
    }
    // One step right and seven steps left: -10 + 5 - 35 = -40.
    QCOMPARE(m.Left, -10 + 5 - 7 * 5);
}

void TestMotion::droppedOutsideWalksBack()
{
    const DesktopRect hd{0, 0, 1920, 1080};
    Motion m{2500, 300, 1, 1};
    // 2500 heading right first steps to 2505, already past 1920, and turns; every tick after that
    // moves 5 left.
    m = bimzel::nextMotion(m, 150, 137, hd);
    QCOMPARE(m.dirX, -1);
    int ticks = 1;
    while (m.Left + 150 > 1920) {
        m = bimzel::nextMotion(m, 150, 137, hd);
        QCOMPARE(m.dirX, -1);
        ++ticks;
    }
    // The loop stops at the first left with left + 150 <= 1920. From 2505 that is 1770, 147 ticks
    // later, with no further turn on the way back.
    QCOMPARE(m.Left, 2505 - 5 * (ticks - 1));
    QVERIFY(m.Left + 150 > 1920 - 5);
}

void TestMotion::desktopOfScreens_data()
{
    QTest::addColumn<QList<int>>("screens"); // x, y, width, height per screen, in device pixels
    QTest::addColumn<double>("scale");
    QTest::addColumn<QList<float>>("expected");

    // "origin always held" shows the rectangle always spans (0, 0): a lone screen at 100,50 still
    // gives a left and top of 0.
    QTest::newRow("one screen") << QList<int>{0, 0, 1920, 1080} << 1.0 << QList<float>{0, 0, 1920, 1080};
    // Device pixels are divided by the scale: 1920 / 1.5 = 1280 and 1080 / 1.5 = 720.
    QTest::newRow("150 %") << QList<int>{0, 0, 1920, 1080} << 1.5 << QList<float>{0, 0, 1280, 720};
    QTest::newRow("175 %") << QList<int>{0, 0, 1920, 1080} << 1.75
                           << QList<float>{0, 0, float(1920 / 1.75), float(1080 / 1.75)};
    QTest::newRow("two side by side") << QList<int>{0, 0, 1920, 1080, 1920, 0, 1280, 1024} << 1.0
                                      << QList<float>{0, 0, 3200, 1080};
    // The left edge comes from the screen at -1280, and the bottom from 100 + 1024 = 1124, below
    // the main screen's 1080.
    QTest::newRow("one left of the origin")
        << QList<int>{0, 0, 1920, 1080, -1280, 100, 1280, 1024} << 1.0 << QList<float>{-1280, 0, 1920, 1124};
    QTest::newRow("origin always held") << QList<int>{100, 50, 800, 600} << 1.0 << QList<float>{0, 0, 900, 650};
}

void TestMotion::desktopOfScreens()
{
    QFETCH(QList<int>, screens);
    QFETCH(double, scale);
    QFETCH(QList<float>, expected);

    std::vector<bimzel::ScreenPixels> pixels;
    // Only whole groups of four are taken; each screen gets the row's single scale.
    for (qsizetype i = 0; i + 3 < screens.size(); i += 4)
        pixels.push_back({screens[i], screens[i + 1], screens[i + 2], screens[i + 3], scale});
    const DesktopRect rect = bimzel::DesktopLayout(pixels).rect();
    QCOMPARE((QList<float>{rect.Left, rect.Top, rect.Right, rect.Bottom}), expected);
}

QTEST_GUILESS_MAIN(TestMotion)
#include "tst_motion.moc"
