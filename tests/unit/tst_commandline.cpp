/*
 * Checks how an argument list is scanned for "/count N". The scan takes an argv-like list whose
 * first entry is the program name, a flag passed by reference, and a callback that receives a
 * number of extra windows. Each row lists the callback's arguments in call order and the flag's
 * value afterwards. The error rows expect an EConvertError that quotes the bad text, keeping the
 * calls made before it.
 */
#include "CommandLine.h"
#include "Exception.h"

#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void scan_data();
    void scan();
    void notAnInteger_data();
    void notAnInteger();
    void readOnlyOnce();
};

namespace {

// Puts "bimzel" in front as the program name, so an empty list scans as a line with no arguments
// at all.
std::vector<std::string> Arguments(const QStringList &list)
{
    std::vector<std::string> arguments{"bimzel"};
    for (const QString &argument : list)
        arguments.push_back(argument.toStdString());
    return arguments;
}

} // namespace

void TestCommandLine::scan_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<int>>("spawns"); // extra windows asked for, one entry per call
    // The flag starts true and, going by these rows, stays true only when there are no arguments
    // after the program name.
    QTest::addColumn<bool>("firstFormAfter");

    QTest::newRow("no arguments") << QStringList{} << QList<int>{} << true;
    QTest::newRow("no option") << QStringList{"a", "b"} << QList<int>{} << false;
    // The callback gets N minus one, so "/count 5" asks for 4 more windows on top of the one
    // already there.
    QTest::newRow("five") << QStringList{"/count", "5"} << QList<int>{4} << false;
    QTest::newRow("two") << QStringList{"/count", "2"} << QList<int>{1} << false;
    // A count of 1, 0 or less asks for nothing, yet any argument still clears the flag.
    QTest::newRow("one") << QStringList{"/count", "1"} << QList<int>{} << false;
    QTest::newRow("zero") << QStringList{"/count", "0"} << QList<int>{} << false;
    QTest::newRow("negative") << QStringList{"/count", "-4"} << QList<int>{} << false;
    QTest::newRow("hex dollar") << QStringList{"/count", "$5"} << QList<int>{4} << false;
    QTest::newRow("hex 0x") << QStringList{"/count", "0x5"} << QList<int>{4} << false;
    QTest::newRow("anywhere") << QStringList{"a", "/count", "2"} << QList<int>{1} << false;
    // Each occurrence is acted on separately, in order: 3 gives 2, then 2 gives 1.
    QTest::newRow("repeated") << QStringList{"/count", "3", "/count", "2"} << QList<int>{2, 1} << false;
    // The option only matches exactly, case and slash included, as a whole argument with the
    // number in the next one.
    QTest::newRow("other case ignored") << QStringList{"/COUNT", "5", "/Count", "5"} << QList<int>{} << false;
    QTest::newRow("other prefix ignored") << QStringList{"-count", "5", "--count", "5"} << QList<int>{} << false;
    QTest::newRow("joined ignored") << QStringList{"/count=5", "/count5"} << QList<int>{} << false;
    QTest::newRow("padded ignored") << QStringList{" /count", "5", "/count ", "5"} << QList<int>{} << false;
}

void TestCommandLine::scan()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, spawns);
    QFETCH(bool, firstFormAfter);
    bool firstForm = true;
    QList<int> seen;
    bimzel::scanCommandLine(Arguments(arguments), firstForm, [&](int extra) { seen.append(extra); });
    QCOMPARE(seen, spawns);
    QCOMPARE(firstForm, firstFormAfter);
}

void TestCommandLine::notAnInteger_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<int>>("spawnsBefore");
    // A trailing "/count" reads its missing number as empty text.
    QTest::newRow("last argument") << QStringList{"/count"} << "'' is not a valid integer value" << QList<int>{};
    QTest::newRow("word") << QStringList{"/count", "abc"} << "'abc' is not a valid integer value" << QList<int>{};
    // The first good option has already called back with 2 when the bad number throws, and the
    // third is never reached.
    QTest::newRow("after a good one") << QStringList{"/count", "3", "/count", "abc", "/count", "4"}
                                      << "'abc' is not a valid integer value" << QList<int>{2};
    // Whatever follows the option is taken as its number, even the option itself.
    QTest::newRow("option as the number")
        << QStringList{"/count", "/count", "3"} << "'/count' is not a valid integer value" << QList<int>{};
    // The number's text is quoted unchanged: no trimming before the conversion.
    QTest::newRow("text kept unchanged") << QStringList{"/count", " 5 "} << "' 5 ' is not a valid integer value"
                                         << QList<int>{};
}

void TestCommandLine::notAnInteger()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(QList<int>, spawnsBefore);
    bool firstForm = true;
    QList<int> seen;
    try {
        bimzel::scanCommandLine(Arguments(arguments), firstForm, [&](int extra) { seen.append(extra); });
        QFAIL("no error");
    } catch (const bimzel::EConvertError &error) {
        QCOMPARE(QString::fromStdString(error.what()), message);
    }
    QCOMPARE(seen, spawnsBefore);
    // The flag is cleared even when the scan ends in an exception.
    QVERIFY(!firstForm);
}

void TestCommandLine::readOnlyOnce()
{
    bool firstForm = true;
    int calls = 0;
    const auto arguments = Arguments({"/count", "3"});
    // The second scan, with the flag already cleared, asks for nothing, so the callback runs only
    // once.
    bimzel::scanCommandLine(arguments, firstForm, [&](int) { ++calls; });
    bimzel::scanCommandLine(arguments, firstForm, [&](int) { ++calls; });
    QCOMPARE(calls, 1);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
