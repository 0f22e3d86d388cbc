// The command-line scan on seeded random argument lists, against a plain model written here. Every number is made
// from a value the generator chose, so what it converts to is known without converting it.

#include "CommandLine.h"
#include "Exception.h"
#include "IntConversion.h"
#include "Tunables.h"
#include "WindowLimit.h"

#include <QTest>

#include <cctype>
#include <cstdint>
#include <optional>
#include <random>

class TestScanRandom : public QObject {
    Q_OBJECT
private slots:
    void numbersConvert_data();
    void numbersConvert();
    void scan_data();
    void scan();
};

namespace {

struct Argument {
    std::string text;
    std::optional<int> value; // empty: not an integer
};

// How a scan ended: the extra windows asked for, one entry per call, then the error that ended it, if any.
struct Outcome {
    std::vector<long long> spawns;
    std::string error;
    bool operator==(const Outcome &) const = default;
};

class Generator {
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    // The program's own arguments (without its name): "/count" anywhere, numbers, words.
    std::vector<Argument> Arguments()
    {
        std::vector<Argument> arguments;
        for (int n = Between(0, 10); n > 0; --n) {
            // Mostly a number after "/count", so that scans get past the first one.
            const bool afterOption = !arguments.empty() && arguments.back().text == "/count";
            const int kind = Between(0, 99);
            arguments.push_back(kind < 30                        ? Argument{"/count", {}}
                                : kind < (afterOption ? 90 : 80) ? Number()
                                                                 : Word());
        }
        return arguments;
    }

    Argument Number()
    {
        switch (Between(0, 9)) {
        case 0:
        case 1:
        case 2:
            return Decimal(DecimalValue());
        case 3:
        case 4:
        case 5:
            return Hex(HexBits());
        case 6:
            return DecimalTooLarge();
        case 7:
            return HexTooLong();
        default:
            return Malformed();
        }
    }

private:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(int percent) { return Between(0, 99) < percent; }
    template <typename T> T Pick(std::initializer_list<T> choices)
    {
        return choices.begin()[Between(0, int(choices.size()) - 1)];
    }

    // Joins parts made in order: unlike the operands of +, the elements of a braced list are evaluated left to right,
    // so a seed gives the same arguments with every compiler.
    static std::string Text(std::initializer_list<std::string> parts)
    {
        std::string text;
        for (const std::string &part : parts)
            text += part;
        return text;
    }

    std::string Spaces() { return std::string(Chance(70) ? 0 : Between(1, 3), ' '); }
    std::string Zeros() { return std::string(Chance(70) ? 0 : Between(1, 12), '0'); }

    std::int64_t DecimalValue()
    {
        switch (Between(0, 4)) {
        case 0:
            return Between(-3, 30);
        case 1:
            return Between(4990, 5010); // two of these pass the window limit, or just fail to
        case 2:
            return Between(9990, 10010);
        case 3:
            return Pick<std::int64_t>({0, 2147483647, -2147483648LL, -2147483647});
        default:
            return std::uniform_int_distribution<std::int64_t>(-2147483648LL, 2147483647)(m_random);
        }
    }

    std::uint32_t HexBits()
    {
        switch (Between(0, 3)) {
        case 0:
            return std::uint32_t(Between(0, 40));
        case 1:
            return std::uint32_t(Between(0x2700, 0x2720)); // around 10000
        case 2:
            return Pick<std::uint32_t>({0x0FFFFFFF, 0x10000000, 0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFFF});
        default:
            return std::uniform_int_distribution<std::uint32_t>()(m_random);
        }
    }

    Argument Decimal(std::int64_t value)
    {
        std::string sign = value < 0 ? "-" : Pick<const char *>({"", "", "+"});
        if (value == 0 && Chance(30))
            sign = "-";
        return {Text({Spaces(), sign, Zeros(), std::to_string(value < 0 ? -value : value)}), int(value)};
    }

    // The value is the 32 bits as a signed number, negated modulo 2^32 after a minus.
    Argument Hex(std::uint32_t bits)
    {
        const bool minus = Chance(30);
        const std::string sign = minus ? "-" : Pick<const char *>({"", "+"});
        const std::string prefix = Pick<const char *>({"$", "x", "X", "0x", "0X"});
        std::string digits = QByteArray::number(bits, 16).toStdString();
        for (char &c : digits) {
            if (Chance(50))
                c = char(std::toupper(static_cast<unsigned char>(c)));
        }
        return {Text({Spaces(), sign, prefix, Zeros(), digits}), std::int32_t(minus ? 0u - bits : bits)};
    }

    Argument DecimalTooLarge()
    {
        const bool minus = Chance(50);
        std::string digits = Pick<const char *>({"2147483649", "4294967296", "9999999999", "99999999999999999999"});
        if (!minus && Chance(30))
            digits = "2147483648";
        else if (Chance(50))
            digits = std::to_string(std::uniform_int_distribution<std::int64_t>(2147483649LL, 1LL << 50)(m_random));
        return {Text({Spaces(), minus ? "-" : Pick<const char *>({"", "+"}), Zeros(), digits}), {}};
    }

    // Nine or more significant digits, whatever the leading zeros.
    Argument HexTooLong()
    {
        std::string digits = QByteArray::number(Between(1, 15), 16).toStdString();
        for (int i = Between(8, 12); i > 0; --i)
            digits += "0123456789abcdefABCDEF"[Between(0, 21)];
        return {
            Text({Spaces(), Pick<const char *>({"", "-", "+"}), Pick<const char *>({"$", "x", "0X"}), Zeros(), digits}),
            {}};
    }

    Argument Malformed()
    {
        const Argument number = Chance(50) ? Decimal(DecimalValue()) : Hex(HexBits());
        switch (Between(0, 3)) {
        case 0:
            return {number.text + Pick<const char *>({" ", "\t", "g", ".5", "-", "h"}), {}}; // anything after
        case 1:
            return {Pick<const char *>({"\t", "=", "--", "+-", "- ", "$$", "0$", "/"}) + number.text, {}};
        case 2:
            return {Text({Spaces(), Pick<const char *>({"-", "+", "$", "x", "X", "0x", "0X", "-$", "+0x", " "})}), {}};
        default:
            return {Pick<const char *>({"", "0x0x5", "5.0", "1e3", "12abc", "\t5", " 5 ", "0xg", "$-5"}), {}};
        }
    }

    // Other spellings of the option, and random words with no digit in them.
    Argument Word()
    {
        if (Chance(40))
            return {Pick<const char *>({"/COUNT", "/Count", "-count", "--count", "/count=5", "/count5", " /count",
                                        "/count ", "count", "/"}),
                    {}};
        std::string word(Between(1, 8), ' ');
        for (char &c : word)
            c = "ghijklmnopqrstuvwyzGHIJ/-_.="[Between(0, 27)];
        return {word, {}};
    }

    std::mt19937 m_random;
};

Outcome Model(const std::vector<Argument> &arguments)
{
    Outcome outcome;
    long long open = 1; // the first window
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i].text != "/count")
            continue;
        const Argument next = i + 1 < arguments.size() ? arguments[i + 1] : Argument{};
        if (!next.value) {
            outcome.error = "EConvertError: '" + next.text + "' is not a valid integer value";
            return outcome;
        }
        if (*next.value < 2)
            continue;
        const long long extra = *next.value - 1LL;
        if (open + extra > bimzel::MaxOpenWindows) {
            outcome.error = "ETooManyWindows";
            return outcome;
        }
        open += extra;
        outcome.spawns.push_back(extra);
    }
    return outcome;
}

// The scan as the program runs it: each batch is checked for room, then its windows open one by one.
Outcome Scan(const std::vector<Argument> &arguments, bool &firstForm)
{
    std::vector<std::string> texts{"bimzel"};
    for (const Argument &argument : arguments)
        texts.push_back(argument.text);
    Outcome outcome;
    int open = 1;
    bool batchStarts = false; // the room for a batch is checked once, before its first window opens
    try {
        bimzel::openCommandLineWindows(
            texts, firstForm,
            [&] {
                batchStarts = true;
                return open;
            },
            [&](bimzel::Opening opening) {
                if (batchStarts || !opening.fromCommandLine)
                    outcome.spawns.push_back(0);
                batchStarts = false;
                ++open;
                ++outcome.spawns.back();
            });
    } catch (const bimzel::EConvertError &error) {
        outcome.error = std::string(error.className()) + ": " + error.what();
    } catch (const bimzel::ETooManyWindows &error) {
        outcome.error = error.className();
    }
    return outcome;
}

QString Show(const std::vector<Argument> &arguments)
{
    QStringList quoted;
    for (const Argument &argument : arguments)
        quoted << '"' + QString::fromStdString(argument.text).replace('\t', "\\t") + '"';
    return "bimzel " + quoted.join(' ');
}

QString Show(std::optional<int> value)
{
    return value ? QString::number(*value) : QStringLiteral("not an integer");
}

QString Show(const Outcome &outcome)
{
    QStringList spawns;
    for (long long extra : outcome.spawns)
        spawns << QString::number(extra);
    return "spawns [" + spawns.join(", ") + "]" +
           (outcome.error.empty() ? QString() : ", then " + QString::fromStdString(outcome.error));
}

} // namespace

void TestScanRandom::numbersConvert_data()
{
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed : {1u, 2u, 3u, 4u})
        QTest::addRow("seed %u", seed) << seed;
}

// The generator's own account of its numbers, checked directly: a fault shows here as the conversion's, not the
// scan's.
void TestScanRandom::numbersConvert()
{
    QFETCH(unsigned, seed);
    Generator generator(seed);
    int integers = 0;
    for (int i = 0; i < 20000; ++i) {
        const Argument number = generator.Number();
        std::optional<int> actual;
        std::string message;
        try {
            actual = bimzel::StrToInt(number.text);
        } catch (const bimzel::EConvertError &error) {
            message = error.what();
        }
        if (actual != number.value)
            QFAIL(qPrintable(QStringLiteral("\"%1\": %2, expected %3")
                                 .arg(QString::fromStdString(number.text), Show(actual), Show(number.value))));
        if (!actual)
            QCOMPARE(message, "'" + number.text + "' is not a valid integer value");
        integers += actual.has_value();
    }
    // Both kinds in fair numbers, or the generator has gone wrong.
    QVERIFY2(integers > 5000 && integers < 15000, qPrintable(QString::number(integers) + " integers"));
}

void TestScanRandom::scan_data()
{
    numbersConvert_data();
}

void TestScanRandom::scan()
{
    QFETCH(unsigned, seed);
    Generator generator(seed);
    int spawned = 0, notIntegers = 0, tooMany = 0;
    for (int i = 0; i < 5000; ++i) {
        const std::vector<Argument> arguments = generator.Arguments();
        bool firstForm = true;
        const Outcome actual = Scan(arguments, firstForm);
        const Outcome expected = Model(arguments);
        if (actual != expected)
            QFAIL(qPrintable(Show(arguments) + ": " + Show(actual) + "; expected " + Show(expected)));
        if (firstForm != arguments.empty())
            QFAIL(qPrintable(Show(arguments) + ": the first window's flag is left " + (firstForm ? "set" : "clear")));
        spawned += !actual.spawns.empty();
        notIntegers += expected.error.starts_with("EConvertError");
        tooMany += expected.error == "ETooManyWindows";
    }
    // Every way a scan can end, many times over.
    QVERIFY2(
        spawned > 200 && notIntegers > 1000 && tooMany > 150,
        qPrintable(
            QStringLiteral("%1 with spawns, %2 not integers, %3 too many").arg(spawned).arg(notIntegers).arg(tooMany)));
}

QTEST_GUILESS_MAIN(TestScanRandom)
#include "tst_scan_random.moc"
