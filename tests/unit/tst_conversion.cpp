/*
 * Checks the integer conversion, the exception it raises, and the text built for the start-up
 * error box. StrToInt accepts an optional run of spaces, one sign, then decimal or hexadecimal
 * digits marked by "$", "x", "X", "0x" or "0X". Hex keeps up to eight significant digits and wraps
 * into a 32-bit int. Decimal must fit. Any failure raises EConvertError, whose message quotes the
 * input and whose raise address lies inside the converting module. The text helpers format that
 * exception for display and escape bytes that are not valid UTF-8.
 */
#include "Exception.h"
#include "IntConversion.h"
#include "StartupError.h"

#include <QTest>
#include <dlfcn.h>

class TestConversion : public QObject {
    Q_OBJECT
private slots:
    void integers_data();
    void integers();
    void notIntegers_data();
    void notIntegers();
    void raisedFromRealCode();
    void startupErrorText_data();
    void startupErrorText();
    void visibleText_data();
    void visibleText();
};

void TestConversion::integers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << QByteArray("5") << 5;
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("plus") << QByteArray("+7") << 7;
    QTest::newRow("minus") << QByteArray("-4") << -4;
    // Only spaces may lead: a tab before the digits is refused in the rows below.
    QTest::newRow("leading spaces") << QByteArray("   12") << 12;
    QTest::newRow("leading spaces then sign") << QByteArray("  -12") << -12;
    QTest::newRow("leading zeros") << QByteArray("0000000000000000000042") << 42;
    QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
    // The literal is written as a long long and cast, since 2147483648 does not fit an int before
    // the minus applies.
    QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483648LL);
    QTest::newRow("minus zero") << QByteArray("-0") << 0;
    QTest::newRow("dollar") << QByteArray("$5") << 5;
    QTest::newRow("x") << QByteArray("x1f") << 31;
    QTest::newRow("X") << QByteArray("XFF") << 255;
    QTest::newRow("0x") << QByteArray("0x5") << 5;
    // Hex digits are case-insensitive: 0xAB is 10 × 16 + 11 = 171.
    QTest::newRow("0X mixed case") << QByteArray("0XaB") << 171;
    QTest::newRow("hex with sign") << QByteArray("-$10") << -16;
    QTest::newRow("hex with plus and spaces") << QByteArray(" +0x10") << 16;
    QTest::newRow("eight hex digits") << QByteArray("$7FFFFFFF") << 2147483647;
    // Eight hex digits are read as the 32-bit pattern, so 0x80000000 becomes INT_MIN instead of
    // being refused the way decimal 2147483648 is.
    QTest::newRow("hex 80000000 wraps") << QByteArray("$80000000") << int(-2147483648LL);
    QTest::newRow("hex FFFFFFFF is -1") << QByteArray("$FFFFFFFF") << -1;
    // The minus applies after the wrap: $FFFFFFFF is -1, negated to 1.
    QTest::newRow("minus on wrapped hex") << QByteArray("-$FFFFFFFF") << 1;
    // Negating INT_MIN wraps back to INT_MIN.
    QTest::newRow("minus on 80000000") << QByteArray("-$80000000") << int(-2147483648LL);
    // Zeros before the significant digits do not count toward the eight-digit limit.
    QTest::newRow("leading hex zeros do not count") << QByteArray("$000000000FFFFFFFF") << -1;
    QTest::newRow("0x then zeros") << QByteArray("0x00000000000000001") << 1;
}

void TestConversion::integers()
{
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    QCOMPARE(bimzel::StrToInt(text.toStdString()), expected);
}

void TestConversion::notIntegers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("spaces only") << QByteArray("   ");
    QTest::newRow("word") << QByteArray("abc");
    QTest::newRow("tab before") << QByteArray("\t5");
    QTest::newRow("trailing space") << QByteArray("5 ");
    QTest::newRow("space after sign") << QByteArray("- 5");
    QTest::newRow("two signs") << QByteArray("+-5");
    QTest::newRow("lone minus") << QByteArray("-");
    QTest::newRow("lone plus") << QByteArray("+");
    QTest::newRow("lone dollar") << QByteArray("$");
    QTest::newRow("lone x") << QByteArray("x");
    QTest::newRow("lone 0x") << QByteArray("0x");
    QTest::newRow("sign and prefix only") << QByteArray("-$");
    // Decimal has no wrap: one past either end of int is refused.
    QTest::newRow("one past largest") << QByteArray("2147483648");
    QTest::newRow("one past smallest") << QByteArray("-2147483649");
    QTest::newRow("far too large") << QByteArray("99999999999999999999999");
    // Nine significant hex digits are too many, even though the low 32 bits would fit.
    QTest::newRow("nine hex digits") << QByteArray("$100000000");
    QTest::newRow("not a hex digit") << QByteArray("$5G");
    QTest::newRow("decimal point") << QByteArray("5.0");
    QTest::newRow("exponent") << QByteArray("1e3");
    QTest::newRow("joined option") << QByteArray("=5");
    QTest::newRow("prefix twice") << QByteArray("$$5");
    // A prefix counts only before the first digit, so "0$5" and "$$5" fail.
    QTest::newRow("0 and dollar") << QByteArray("0$5");
}

void TestConversion::notIntegers()
{
    QFETCH(QByteArray, text);
    const std::string input = text.toStdString();
    try {
        bimzel::StrToInt(input);
        QFAIL("converted");
    } catch (const bimzel::EConvertError &error) {
        // Every failure gives the same message shape, with the input quoted exactly as given.
        QCOMPARE(std::string(error.what()), "'" + input + "' is not a valid integer value");
        QCOMPARE(error.className(), "EConvertError");
    }
}

void TestConversion::raisedFromRealCode()
{
    try {
        bimzel::StrToInt("abc");
        QFAIL("converted");
    } catch (const bimzel::EConvertError &error) {
        // In the module of the conversion, past its start: the start-up box reports where in the module the text
        // was refused, which an address of nothing or of the C library would not tell.
        Dl_info raised{}, conversion{};
        QVERIFY(dladdr(error.raiseAddress(), &raised) != 0);
        // A function pointer is cast to a data pointer so that dladdr can find the module holding
        // StrToInt.
        QVERIFY(dladdr(reinterpret_cast<const void *>(&bimzel::StrToInt), &conversion) != 0);
        QCOMPARE(raised.dli_fbase, conversion.dli_fbase);
        // dli_fbase is the module's load base, so this difference is the raise address's offset
        // within the module.
        QVERIFY(static_cast<const char *>(error.raiseAddress()) - static_cast<const char *>(raised.dli_fbase) > 0x1000);
    }
}

void TestConversion::startupErrorText_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("period added") << QByteArray("'abc' is not a valid integer value")
                                  << QByteArray("Exception EConvertError in module bimzel at 0001A2BC.\r\n"
                                                "'abc' is not a valid integer value.\r\n");
    // A period is added only when the message does not already end in one.
    QTest::newRow("period kept") << QByteArray("Done.")
                                 << QByteArray("Exception EConvertError in module bimzel at 0001A2BC.\r\nDone.\r\n");
    // An empty message still gets its period, leaving a line of just ".".
    QTest::newRow("empty message") << QByteArray("")
                                   << QByteArray("Exception EConvertError in module bimzel at 0001A2BC.\r\n.\r\n");
}

void TestConversion::startupErrorText()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, expected);
    const std::string text = bimzel::startupErrorText("EConvertError", "bimzel", 0x1A2BC, message.toStdString());
    QCOMPARE(QByteArray::fromStdString(text), expected);
    // Folded to one line, each CR LF becomes a space and the ends are trimmed, for example "… at
    // 0001A2BC. 'abc' is not a valid integer value.".
    QCOMPARE(bimzel::oneLine(text), std::string(expected.replace("\r\n", " ").trimmed().constData()));
}

void TestConversion::visibleText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("ASCII") << QByteArray("'abc' is not") << QByteArray("'abc' is not");
    // Well-formed two-, three- and four-byte UTF-8 sequences pass through unchanged.
    QTest::newRow("UTF-8 kept") << QByteArray("'\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80'")
                                << QByteArray("'\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80'");
    // A byte that starts no valid sequence is written as a backslash, "x" and two upper-case hex
    // digits.
    QTest::newRow("stray byte") << QByteArray("'\xFF'") << QByteArray("'\\xFF'");
    QTest::newRow("Latin-1") << QByteArray("'caf\xE9 1'") << QByteArray("'caf\\xE9 1'");
    // A sequence cut short has each of its bytes escaped on its own, and the ASCII after it stays
    // as it is.
    QTest::newRow("cut short at the end") << QByteArray("\xE2\x82") << QByteArray("\\xE2\\x82");
    QTest::newRow("cut short before ASCII") << QByteArray("\xE2\x82'") << QByteArray("\\xE2\\x82'");
    QTest::newRow("lone continuation") << QByteArray("\x80") << QByteArray("\\x80");
    // Overlong encodings, encoded surrogates and values past U+10FFFF are escaped, even though
    // their lead and continuation bytes have the right shape.
    QTest::newRow("overlong") << QByteArray("\xC0\xAF\xE0\x80\xAF") << QByteArray("\\xC0\\xAF\\xE0\\x80\\xAF");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QByteArray("\\xED\\xA0\\x80");
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QByteArray("\\xF4\\x90\\x80\\x80");
    QTest::newRow("highest") << QByteArray("\xF4\x8F\xBF\xBF") << QByteArray("\xF4\x8F\xBF\xBF");
    // The length is given explicitly so that the NUL byte is part of the input, and it passes
    // through unescaped.
    QTest::newRow("NUL kept") << QByteArray("a\0b", 3) << QByteArray("a\0b", 3);
}

void TestConversion::visibleText()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(bimzel::visibleText(text.toStdString())), shown);
}

QTEST_GUILESS_MAIN(TestConversion)
#include "tst_conversion.moc"
