/*
 * Measures the desktop on fake screens by running this program twice. The test writes the row's
 * screens as JSON to a temporary file, points the offscreen platform at it, sets the row's scale
 * variable and starts this same binary with the measure switch. That child builds a
 * QGuiApplication and prints the desktop rectangle and each screen's middle in logical units. The
 * parent then compares the trimmed output with the row's expected string.
 */
#include "DesktopGeometry.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>

// The desktop as the toolkit's screens give it, on the offscreen platform. A layout of screens is fixed for the
// life of a process, so each row runs this program again on its own screens, which prints what it measured.
class TestScreens : public QObject {
    Q_OBJECT
private slots:
    void desktop_data();
    void desktop();
};

namespace {

// main runs Measure instead of the tests only when this is the sole argument.
constexpr char MeasureSwitch[] = "--measure";

QByteArray Screen(const char *name, int x, int y, int width, int height)
{
    // Every screen gets 96 DPI and a device-pixel ratio of 1, so only the scale variable changes
    // the logical sizes.
    return QStringLiteral(R"({"name": "%1", "x": %2, "y": %3, "width": %4, "height": %5, "logicalDpi": 96,
                             "logicalBaseDpi": 96, "dpr": 1})")
        .arg(QLatin1String(name))
        .arg(x)
        .arg(y)
        .arg(width)
        .arg(height)
        .toUtf8();
}

// The rectangle, then where the middle of every screen (as the toolkit rounds it) lies in logical units.
int Measure(int argc, char **argv)
{
    // Created after the parent has set the environment, so the platform plugin reads the row's
    // config file and scale factors.
    QGuiApplication application(argc, argv);
    const bimzel::DesktopRect rect = DesktopGeometry::desktopRect();
    QTextStream out(stdout);
    out << rect.Left << ' ' << rect.Top << ' ' << rect.Right << ' ' << rect.Bottom;
    // The middles are printed in the order screens() lists them, and the expected strings follow
    // that order.
    for (const QScreen *screen : QGuiApplication::screens()) {
        const bimzel::Point p = DesktopGeometry::logicalPosition(screen->geometry().center());
        out << ' ' << p.x << ' ' << p.y;
    }
    out << '\n';
    return 0;
}

} // namespace

void TestScreens::desktop_data()
{
    QTest::addColumn<QList<QByteArray>>("screens");
    QTest::addColumn<QByteArray>("scaleVariable");
    QTest::addColumn<QByteArray>("scaleValue");
    QTest::addColumn<QString>("expected"); // the rectangle, then each screen's middle in logical units

    const QByteArray hd = Screen("a", 0, 0, 1920, 1080);
    // Worked example: 1920 / 1.75 = 1097.14 and 1080 / 1.75 = 617.143; the middle (959, 539) /
    // 1.75 gives 548 and 308.
    QTest::newRow("one screen at 175 %") << QList{hd} << QByteArray("QT_SCALE_FACTOR") << QByteArray("1.75")
                                         << "0 0 1097.14 617.143 548 308";
    QTest::newRow("two side by side, the second lower")
        << QList{hd, Screen("b", 1920, 200, 1280, 1024)} << QByteArray("QT_SCALE_FACTOR") << QByteArray("1")
        << "0 0 3200 1224 959 539 2559 711";
    QTest::newRow("two side by side at 200 %")
        << QList{Screen("a", 0, 0, 1280, 1024), Screen("b", 1280, 0, 1024, 768)} << QByteArray("QT_SCALE_FACTOR")
        << QByteArray("2") << "0 0 1152 512 319 255 895 191";
    QTest::newRow("side by side at 100 % and 200 %")
        << QList{Screen("a", 0, 0, 1280, 1024), Screen("b", 1280, 0, 1024, 768)}
        << QByteArray("QT_SCREEN_SCALE_FACTORS") << QByteArray("a=1;b=2") << "0 0 1792 1024 639 511 1535 191";
    QTest::newRow("three stacked at 100 %, 150 % and 200 %")
        << QList{Screen("a", 0, 0, 1200, 600), Screen("b", 0, 600, 1200, 600), Screen("c", 0, 1200, 1200, 600)}
        << QByteArray("QT_SCREEN_SCALE_FACTORS") << QByteArray("a=1;b=1.5;c=2")
        << "0 0 1200 1300 599 299 399 799 299 1149";
    // The rectangle starts at 0 0 even though no screen does; the right edge is (400 + 800) / 2 =
    // 600, and the middle (799, 499) / 2 gives 399 249.
    QTest::newRow("none at the origin, at 200 %")
        << QList{Screen("a", 400, 200, 800, 600)} << QByteArray("QT_SCALE_FACTOR") << QByteArray("2")
        << "0 0 600 400 399 249";
}

void TestScreens::desktop()
{
    QFETCH(QList<QByteArray>, screens);
    QFETCH(QByteArray, scaleVariable);
    QFETCH(QByteArray, scaleValue);
    QFETCH(QString, expected);

    // The file is removed when this object goes out of scope, which is after the child has
    // finished reading it.
    QTemporaryFile config;
    QVERIFY(config.open());
    config.write("{\"screens\": [" + screens.join(", ") + "]}");
    config.close();
    QProcess measure;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
    environment.insert(QString::fromLatin1(scaleVariable), QString::fromLatin1(scaleValue));
    measure.setProcessEnvironment(environment);
    // The child is this same executable, so it needs no separate helper binary.
    measure.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(MeasureSwitch)});
    QVERIFY(measure.waitForFinished(20000));
    QCOMPARE(measure.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(measure.readAllStandardOutput()).trimmed(), expected);
}

int main(int argc, char **argv)
{
    // This check comes before any application object exists, because Measure creates its own
    // QGuiApplication and a process holds only one.
    if (argc == 2 && qstrcmp(argv[1], MeasureSwitch) == 0)
        return Measure(argc, argv);
    QCoreApplication application(argc, argv);
    TestScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screens.moc"
