// The two ways program text is made: emit with its line counting, and
// formatNumber with its scale, decimals and sign.
#include "KerfGen.h"
#include "ProgramWriter.h"

#include <QTemporaryFile>
#include <QtTest>

using namespace kerfgen;

// Each data function fills rows under named columns, and the test slot of the same name runs once
// per row, fetching those columns by name and type, so column names and types must match between
// the two.
class TestProgramText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatNumber_data();
    void formatNumber();
    void emitCountsFormatNewlines_data();
    void emitCountsFormatNewlines();
    void emitWithoutFileDoesNothing();
};

void TestProgramText::formatNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<unsigned>("decimals");
    QTest::addColumn<bool>("withSign");
    QTest::addColumn<QString>("text");
    // The value is multiplied by the ratio before it is rounded to the given decimals; "ratio 10"
    // shows it: 12.34 × 10 = 123.4, which prints as "123".
    QTest::newRow("rounds down") << 12.4 << 1.0 << 0u << false << "12";
    QTest::newRow("negative rounds away") << -0.6 << 1.0 << 0u << false << "-1";
    QTest::newRow("three decimals") << 5.0 << 1.0 << 3u << false << "5.000";
    QTest::newRow("signed positive") << 5.0 << 1.0 << 3u << true << "+5.000";
    QTest::newRow("signed negative") << -5.0 << 1.0 << 3u << true << "-5.000";
    QTest::newRow("ratio 10") << 12.34 << 10.0 << 0u << false << "123";
    QTest::newRow("ratio 10 signed") << 12.34 << 10.0 << 0u << true << "+123";
    // A tie rounds away from zero, so 12.5 gives 13 and not the 12 that round-half-even would
    // give.
    QTest::newRow("tie rounds away from zero") << 12.5 << 1.0 << 0u << false << "13";
    // A negative value that rounds to zero is still written with its minus sign: -0.4 gives "-0".
    QTest::newRow("negative zero keeps its sign") << -0.4 << 1.0 << 0u << false << "-0";
    // With the sign asked for, -0.001 at two decimals shows as "-0.00" and not "+0.00", because
    // the sign follows the value and not the rounded text.
    QTest::newRow("signed negative zero stays negative") << -0.001 << 1.0 << 2u << true << "-0.00";
}

void TestProgramText::formatNumber()
{
    QFETCH(double, value);
    QFETCH(double, ratio);
    QFETCH(unsigned, decimals);
    QFETCH(bool, withSign);
    QFETCH(QString, text);
    // Ratio and decimals are set on the plugin, and the writer is then built on it; it formats
    // with those settings.
    KerfGen plugin;
    plugin.codeRatio = ratio;
    plugin.decimals = decimals;
    ProgramWriter writer(&plugin);
    QCOMPARE(writer.formatNumber(value, withSign), text);
}

void TestProgramText::emitCountsFormatNewlines_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QByteArray>("printed");
    QTest::addColumn<int>("lines");
    // The format is printf-style: "%%" prints one '%', and the newline after it counts as one
    // line.
    QTest::newRow("percent line") << QByteArray("%%\n") << QByteArray() << QByteArray("%\n") << 1;
    // Only newlines written in the format are counted; the one that arrives through the %s
    // argument adds nothing.
    QTest::newRow("newline inside an argument is not counted") << QByteArray("%%%s") << QByteArray("NAME\n")
                                                               << QByteArray("%NAME\n") << 0;
    QTest::newRow("two lines") << QByteArray("M08\nG40\n") << QByteArray() << QByteArray("M08\nG40\n") << 2;
    QTest::newRow("leading break") << QByteArray("\nG01X%s") << QByteArray("5") << QByteArray("\nG01X5") << 1;
    QTest::newRow("no newline") << QByteArray("G00") << QByteArray() << QByteArray("G00") << 0;
}

void TestProgramText::emitCountsFormatNewlines()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, printed);
    QFETCH(int, lines);
    QTemporaryFile out;
    QVERIFY(out.open());
    KerfGen plugin;
    // The count starts at 1, so the expected 1 + lines shows that emit adds to the count rather
    // than setting it.
    plugin.m_lineCount = 1;
    ProgramWriter writer(&plugin);
    // The writer takes a C FILE*, so the temporary file's path is opened again with fopen; the
    // QTemporaryFile keeps the name alive and reads the result back through its own handle.
    writer.file = std::fopen(QFile::encodeName(out.fileName()).constData(), "w");
    QVERIFY(writer.file);
    QVERIFY(writer.emit(format.constData(), argument.constData()));
    // fclose flushes the C buffer; without it, readAll could see an empty file.
    std::fclose(writer.file);
    QCOMPARE(out.readAll(), printed);
    QCOMPARE(plugin.lineCount(), 1 + lines);
}

void TestProgramText::emitWithoutFileDoesNothing()
{
    KerfGen plugin;
    ProgramWriter writer(&plugin);
    // With no file set, emit reports failure and the line count stays at its starting 0.
    QVERIFY(!writer.emit("M30\n"));
    QCOMPARE(plugin.lineCount(), 0);
}

QTEST_GUILESS_MAIN(TestProgramText)
#include "tst_program_text.moc"
