/*
 * Checks chooseDisplay, which turns facts about the session into a platform name to use and an
 * error line. The facts are the platform option and variable, the X display, whether it answered,
 * the server's refusal text, and the Wayland display. An empty platform with no error means
 * whatever was already chosen stands. Any error must be a single line starting "bimzel: ".
 */
#include "DisplayChoice.h"

#include <QTest>

// Needed so that DisplayFacts can be a test data column.
Q_DECLARE_METATYPE(bimzel::DisplayFacts)

class TestDisplayChoice : public QObject {
    Q_OBJECT
private slots:
    void choose_data();
    void choose();
};

namespace {

// An error left empty means the row expects none.
void row(const char *name, const bimzel::DisplayFacts &facts, const QString &platform, const QString &error = {})
{
    QTest::newRow(name) << facts << platform << error;
}

} // namespace

void TestDisplayChoice::choose_data()
{
    QTest::addColumn<bimzel::DisplayFacts>("facts");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("error"); // a part of the one line; empty: no error

    // With a reachable X display and nothing chosen, the answer is "xcb", even in a Wayland
    // session (the next rows).
    row("X11 session", {.xDisplay = ":0", .xReachable = true}, "xcb");
    // When X11 is already chosen, by variable or option, no platform is returned: the choice
    // stands.
    row("X11 chosen", {.platformVariable = "xcb", .xDisplay = ":0", .xReachable = true}, "");
    row("X11 option", {.platformOption = "xcb", .xDisplay = ":0", .xReachable = true, .waylandDisplay = "w"}, "");
    row("Wayland session with Xwayland", {.xDisplay = ":0", .xReachable = true, .waylandDisplay = "w"}, "xcb");
    // A session variable that prefers Wayland is overridden with "xcb" when Xwayland answers.
    row("session's Wayland choice, Xwayland",
        {.platformVariable = "wayland;xcb", .xDisplay = ":0", .xReachable = true, .waylandDisplay = "w"}, "xcb");
    row("offscreen stands", {.platformVariable = "offscreen"}, "");
    row("offscreen option stands", {.platformOption = "offscreen", .platformVariable = "wayland"}, "");

    row("no DISPLAY", {}, "", "cannot open an X display: DISPLAY is not set");
    row("nothing at the display", {.xDisplay = ":97"}, "", "cannot open X display ':97'");
    row("X11 chosen, nothing there", {.platformVariable = "xcb", .xDisplay = ":97"}, "", "':97'");
    // The server's reason is folded onto the error line: its newlines become single spaces and the
    // ends are trimmed.
    row("refused, with the server's reason",
        {.xDisplay = ":97", .xRefusal = "\n Authorization required, but no\nauthorization protocol specified\n"}, "",
        "':97': Authorization required, but no authorization protocol specified");
    row("Wayland session, no DISPLAY", {.waylandDisplay = "w"}, "", "needs Xwayland");
    row("Wayland session, nothing there", {.xDisplay = ":97", .waylandDisplay = "w"}, "", "':97'; in a Wayland");
    row("session's Wayland choice, no X", {.platformVariable = "wayland"}, "", "needs Xwayland");
    // An explicit Wayland option is refused even though an X display answers.
    row("Wayland option", {.platformOption = "wayland", .xDisplay = ":0", .xReachable = true, .waylandDisplay = "w"},
        "", "needs X11");
    row("Wayland EGL option, no X", {.platformOption = "wayland-egl"}, "", "needs X11");
}

void TestDisplayChoice::choose()
{
    QFETCH(bimzel::DisplayFacts, facts);
    QFETCH(QString, platform);
    QFETCH(QString, error);
    const bimzel::DisplayChoice choice = bimzel::chooseDisplay(facts);
    QCOMPARE(QString::fromStdString(choice.platform), platform);
    const QString line = QString::fromStdString(choice.error);
    if (error.isEmpty()) {
        QVERIFY2(line.isEmpty(), qPrintable(line));
        return;
    }
    // Only a part of the line is checked, along with its prefix and that it is one line.
    QVERIFY2(line.startsWith("bimzel: ") && line.contains(error) && !line.contains('\n'), qPrintable(line));
}

QTEST_APPLESS_MAIN(TestDisplayChoice)
#include "tst_displaychoice.moc"
