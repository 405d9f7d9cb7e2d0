// Coordinate text must be exactly what QString::number(v, 'f', d) gives:
// ties away from zero ("13" for 12.5, "0.13" for 0.125) and "-0" for small
// negatives, where C's printf differs. Compared over many random values.
#include "NumberFormat.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace common;

namespace {

// Builds the expected text straight from QString::number with fixed notation. When a sign is
// wanted, '+' goes in front of any text that does not already start with '-'. So 0.004 at 2
// decimals gives "+0.00", while -0.4 at 0 decimals stays "-0" and gets no '+'.
QString reference(double x, unsigned decimals, bool withSign)
{
    QString text = QString::number(x, 'f', int(decimals));
    if (withSign && !text.startsWith(QLatin1Char('-')))
        text.prepend(QLatin1Char('+'));
    return text;
}

} // namespace

// The slots are only declared here and defined below. Each *_data slot feeds the slot of the same
// name row by row.
class TestNumberFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void knownTexts_data();
    void knownTexts();
    void matchesQtOverRandomValues_data();
    void matchesQtOverRandomValues();
};

// Each row pairs a value and a decimal count with the exact text expected at ratio 1. The two rows
// around 9007199254740991 straddle 2^53, past which doubles can no longer hold every whole number.
void TestNumberFormat::knownTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<unsigned>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("tie with no decimals") << 12.5 << 0u << "13";
    QTest::newRow("tie with two decimals") << 0.125 << 2u << "0.13";
    QTest::newRow("negative tie") << -2.5 << 0u << "-3";
    QTest::newRow("rounds to negative zero") << -0.4 << 0u << "-0";
    QTest::newRow("negative zero itself has no sign") << -0.0 << 2u << "0.00";
    QTest::newRow("small positive") << 0.004 << 2u << "0.00";
    QTest::newRow("carry into a new digit") << 9.9996 << 3u << "10.000";
    QTest::newRow("large") << 123456789.0 << 3u << "123456789.000";
    QTest::newRow("largest whole count of units") << 9007199254740991.0 << 0u << "9007199254740991";
    QTest::newRow("first count past it") << 9007199254740992.0 << 0u << "9007199254740992";
    QTest::newRow("seventeen decimals") << 0.1 << 17u << "0.10000000000000001";
    QTest::newRow("eighteen decimals") << 0.1 << 18u << "0.100000000000000006";
    QTest::newRow("smallest negative") << -5e-324 << 3u << "-0.000";
    QTest::newRow("beyond the fast range") << 1e20 << 1u << "100000000000000000000.0";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 2u << "nan";
}

void TestNumberFormat::knownTexts()
{
    QFETCH(double, value);
    QFETCH(unsigned, decimals);
    QFETCH(QString, text);
    // Checking Qt first means a row with a wrong expectation fails here, not as an error in the
    // formatter under test.
    QCOMPARE(reference(value, decimals, false), text); // what Qt itself says
    // The same value and decimals go through both the free function and PrintedNumber, with no
    // sign, and both must give the same text as Qt.
    QCOMPARE(formatNumber(value, 1.0, decimals, false), text);
    QCOMPARE(QString::fromLatin1(PrintedNumber(value, 1.0, decimals).text(false)), text);
}

// The integer in each row picks the matching case of the switch in the test below.
void TestNumberFormat::matchesQtOverRandomValues_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("uniform millimetres") << 0;
    QTest::newRow("dyadic ties") << 1;
    QTest::newRow("near zero") << 2;
    QTest::newRow("wide magnitudes") << 3;
    // Within a hair of a half unit at 3 decimals, where rounding the double
    // product and rounding the exact one could part.
    QTest::newRow("near half units") << 4;
}

void TestNumberFormat::matchesQtOverRandomValues()
{
    QFETCH(int, kind);
    // The seed is fixed and offset by the kind. Each row therefore replays the same 200000 values
    // on every run, so any failure can be reproduced.
    QRandomGenerator random(20261212u + unsigned(kind));
    const double ratios[] = {1.0, 10.0, 20.0, 100.0, 0.1, 25.4};
    for (int i = 0; i < 200000; ++i) {
        double v = 0.0;
        switch (kind) {
        // Gives values spread evenly over [-3000, 3000).
        case 0: v = (random.generateDouble() - 0.5) * 6000.0; break;
        // Binary fractions with short decimal expansions: exact ties for many precisions.
        case 1: v = double(qint64(random.bounded(2000000)) - 1000000) / double(1 << random.bounded(11)); break;
        // Gives values within ±0.01, so at few decimals most of them print as zero. Negative ones
        // print as "-0…", which is where C's printf differs from Qt.
        case 2: v = (random.generateDouble() - 0.5) * 0.02; break;
        // bounded(-8, 18) draws an exponent from -8 to 17, so magnitudes run from about 1e-8 up to
        // 5e16. Up to 19 decimals are drawn for this kind.
        case 3: v = (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-8, 18)); break;
        default:
            // Adds 0.5 to a whole count in [-4e9, 4e9), plus noise between 1e-4 and 1e-13 either
            // way, and divides by 1000. For example, 1234 becomes about 1.2345 plus or minus a
            // tiny amount, which lands just off a half unit at 3 decimals.
            v = (double(qint64(random.generateDouble() * 8e9) - qint64(4e9)) + 0.5
                 + (random.generateDouble() - 0.5) * std::pow(10.0, -random.bounded(4, 14)))
                / 1000.0;
            break;
        }
        const unsigned decimals = kind == 4 ? 3u : random.bounded(kind == 3 ? 20u : 7u);
        // Ties and near-half values keep ratio 1. This stops a multiplication from moving them off
        // the exact tie the kind was built to produce.
        const double ratio = kind == 1 || kind == 4 ? 1.0 : ratios[random.bounded(6)];
        const bool withSign = random.bounded(2) == 1;
        // The expected text is taken from the double product v * ratio. The formatter must
        // therefore round that product as a double, not the exact product.
        const QString expected = reference(v * ratio, decimals, withSign);
        const QString got = formatNumber(v, ratio, decimals, withSign);
        const PrintedNumber printed(v, ratio, decimals);
        if (got != expected || QString::fromLatin1(printed.text(withSign)) != expected)
            QFAIL(qPrintable(QStringLiteral("%1 x %2, %3 decimals: %4, expected %5")
                                 .arg(v, 0, 'g', 17).arg(ratio).arg(decimals).arg(got, expected)));
        // Parsing the expected text and dividing by the ratio gives the position the machine would
        // end up at. memcmp compares bits, so a 0.0 against a -0.0, or a difference in the last
        // bit, fails here, whereas == would let both pass.
        const double back = QString::number(v * ratio, 'f', int(decimals)).toDouble() / ratio;
        const double carried = printed.millimetres();
        if (std::memcmp(&back, &carried, sizeof back) != 0)
            QFAIL(qPrintable(QStringLiteral("carried position of %1 differs").arg(v, 0, 'g', 17)));
    }
}

// No application object is created, since nothing in these tests needs one.
QTEST_APPLESS_MAIN(TestNumberFormat)
#include "tst_number_format.moc"
