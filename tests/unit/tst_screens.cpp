#include "window/DesktopGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

// Runs on the offscreen platform with the screens of a configuration file; the expected rectangle comes with it
// as "left,top,right,bottom" in BIMZEL_EXPECTED_DESKTOP.
class TestScreens : public QObject {
    Q_OBJECT
private slots:
    void desktopHoldsEveryScreen();
};

void TestScreens::desktopHoldsEveryScreen()
{
    const QList<QByteArray> expected = qgetenv("BIMZEL_EXPECTED_DESKTOP").split(',');
    QCOMPARE(expected.size(), 4);
    const bimzel::DesktopRect desktop = DesktopGeometry::DesktopRect();
    QCOMPARE(desktop.Left, expected[0].toFloat());
    QCOMPARE(desktop.Top, expected[1].toFloat());
    QCOMPARE(desktop.Right, expected[2].toFloat());
    QCOMPARE(desktop.Bottom, expected[3].toFloat());
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
