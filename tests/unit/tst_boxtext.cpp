#include "BoxText.h"

#include <QTest>

#include <algorithm>

// How an error box's text is cut to fit, measured by a fake font: a code unit a unit wide, a "W" three.
class TestBoxText : public QObject {
    Q_OBJECT
private slots:
    void fit_data();
    void fit();
    void aVeryLongLineIsMeasuredInPieces();
    void widestFromTheScreen();
};

namespace {

int fakeWidth(const std::u16string &text)
{
    int width = 0;
    for (const char16_t unit : text)
        width += unit == u'W' ? 3 : 1;
    return width;
}

QString fit(const QString &text, int widest, const bimzel::TextWidth &width = fakeWidth)
{
    return QString::fromStdU16String(bimzel::fitBoxText(text.toStdU16String(), widest, width));
}

} // namespace

void TestBoxText::fit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("widest");
    QTest::addColumn<QString>("shown");

    const QString smile = QString::fromUtf8("\U0001F600"); // a surrogate pair
    QTest::newRow("short line untouched") << "hello" << 10 << "hello";
    QTest::newRow("exactly the width untouched") << "abcdefghij" << 10 << "abcdefghij";
    QTest::newRow("one over: head and tail kept") << "abcdefghijk" << 10 << QStringLiteral("abcde…hijk");
    QTest::newRow("a hundred thousand") << QString("0123456789").repeated(10000) << 21
                                        << QStringLiteral("0123456789…0123456789");
    QTest::newRow("wide characters measured as such") << "WWWWWaaaaa" << 10 << QStringLiteral("WW…aa");
    QTest::newRow("each line on its own, empty ones too")
        << "short\nabcdefghijklmnop\n\nxyz" << 5 << QStringLiteral("short\nab…op\n\nxyz");
    QTest::newRow("CR LF kept and not measured") << "abcdefg\r\nabcdefghijkl\r\n"
                                                 << 7 << QStringLiteral("abcdefg\r\nabc…jkl\r\n");
    // Half of what fits falls inside a pair at one end or the other: the cut there keeps the pair out instead.
    QTest::newRow("surrogate pairs kept whole")
        << smile.repeated(10) << 7 << smile + smile + QStringLiteral("…") + smile;
    QTest::newRow("pair cut out, not kept half") << "a" + smile + "bcdefgh" << 5 << QStringLiteral("a…gh");
    QTest::newRow("room for one character") << "abcdef" << 2 << QStringLiteral("a…");
    QTest::newRow("room for the ellipsis alone") << "abcdef" << 1 << QStringLiteral("…");
    QTest::newRow("not even for the ellipsis") << "abcdef\n\nW" << 0 << QStringLiteral("…\n\n…");
}

void TestBoxText::fit()
{
    QFETCH(QString, text);
    QFETCH(int, widest);
    QFETCH(QString, shown);
    const QString fitted = ::fit(text, widest);
    QCOMPARE(fitted, shown);
    QVERIFY(QStringView(fitted).isValidUtf16());
}

// However long the line, no measure takes in much more than fits, and there are few of them: a font lays out
// a hundred thousand characters for a noticeable while.
void TestBoxText::aVeryLongLineIsMeasuredInPieces()
{
    int measures = 0;
    std::size_t longest = 0;
    const QString fitted = ::fit(QString(100000, 'a'), 400, [&](const std::u16string &piece) {
        ++measures;
        longest = std::max(longest, piece.size());
        return fakeWidth(piece);
    });
    QCOMPARE(fitted.size(), 400);
    QVERIFY2(longest <= 401, qPrintable(QString::number(longest)));
    QVERIFY2(measures <= 12, qPrintable(QString::number(measures)));
}

void TestBoxText::widestFromTheScreen()
{
    QCOMPARE(bimzel::boxTextWidest(1920), 960);
    QCOMPARE(bimzel::boxTextWidest(300), 200); // the floor, on a small screen
    QCOMPARE(bimzel::boxTextWidest(0), 600);   // no screen to go by
}

QTEST_APPLESS_MAIN(TestBoxText)
#include "tst_boxtext.moc"
