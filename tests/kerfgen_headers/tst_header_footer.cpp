/*
 * Checks the header and footer text each dialect writes, and the line counter they leave, by
 * running ProgramWriter's writeHeader or writeFooter alone against a real temporary file.
 * writeSection builds a KerfGen plugin from a Job row (dialect, settings, sheet size, contour
 * count, counter at footer start), writes one section, then reads back the file, the plugin's line
 * count and the writer's current point. Expected texts may hold "{*}" for a clock value; matches
 * turns that into a per-line wildcard and otherwise demands the whole text. Further tests cover
 * base-name extraction, per-dialect program names, dialect 75's thickness file in the current
 * directory, and a writer with no open file.
 */
#include "KerfGen.h"
#include "ProgramName.h"
#include "ProgramWriter.h"
#include "Shx_Container.h"

#include <QDate>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace kerfgen;

namespace {

// Chooses which of the two writer calls writeSection makes.
enum class Section { Header, Footer };

// One test row's input. The defaults give dialect 1, a path whose base name is "x", no settings,
// no sheet, no contours and the counter at 1 when a footer starts.
struct Job {
    int dialect = 1;
    QString path = QStringLiteral("x.txt");
    // Passed to setParameters as it stands; an empty map leaves the plugin's own defaults.
    QVariantMap settings;
    // writeSection lays this size out from (10, 20), so a header that places the tool at a sheet
    // edge reports shifted coordinates: header75 expects y = 20 + 1500 = 1520.
    QSizeF sheet;          // empty: no sheet set
    // Copied into writer.contourNumber. The footer rows show it can add a line: dialect 13 adds
    // one at 10 contours but not at 9, and dialect 76 at 1 but not at 0.
    int contourNumber = 0;
    // Used only for footers; writeSection never sets the counter before a header.
    int footerLine = 1;    // lineCount when the footer starts
};

// What one section left behind: the file's bytes, the plugin's counter afterwards and the writer's
// position.
struct Written {
    QByteArray text;
    int lineCount = 0;
    // Only header75 checks this position.
    Shx_Point current;
};

// Writes one header or footer to a real file, as writeProgram does.
Written writeSection(const Job &job, Section section, const QString &file)
{
    // A fresh plugin for each call, so no counter, sheet or parameter carries over from an earlier
    // row.
    KerfGen plugin;
    plugin.setMachineType(job.dialect);
    plugin.setParameters(job.settings);
    // Fixed values; header 74 expects them to appear in order as "B3C1D2E4".
    plugin.xcssParams[0] = 3;
    plugin.xcssParams[1] = 1;
    plugin.xcssParams[2] = 2;
    plugin.xcssParams[3] = 4;
    // A sheet made only of bounds, with no children. A default QSizeF is empty, so rows without a
    // sheet pass nullptr to setSheet.
    Shx_Container sheet;
    sheet.boundsMin = Shx_Point(10.0, 20.0);
    sheet.boundsMax = Shx_Point(10.0 + job.sheet.width(), 20.0 + job.sheet.height());
    plugin.setSheet(job.sheet.isEmpty() ? nullptr : &sheet);

    Written written;
    ProgramWriter writer(&plugin);
    // Set before writing because the footer reads it.
    writer.contourNumber = job.contourNumber;
    // "w" truncates the file. If opening fails, the empty Written has lineCount 0, and every row
    // expects at least 1, so the failure still shows.
    writer.file = std::fopen(QFile::encodeName(file).constData(), "w");
    if (!writer.file)
        return written;
    if (section == Section::Header) {
        writer.writeHeader(job.path);
    } else {
        // The counter is set directly so that footer rows can start numbering mid-program, e.g. at
        // 1005 for dialect 65.
        plugin.m_lineCount = job.footerLine;
        writer.writeFooter();
    }
    // Closed before the file is read back, so that stdio's buffered output has reached the file.
    // The pointer is cleared because the FILE* is no longer valid after fclose.
    std::fclose(writer.file);
    writer.file = nullptr;

    // Read as raw bytes, so control bytes such as ESC and ETX at a footer's end compare exactly.
    QFile result(file);
    if (result.open(QIODevice::ReadOnly))
        written.text = result.readAll();
    written.lineCount = plugin.lineCount();
    written.current = writer.current;
    return written;
}

// "{*}" in an expected text stands for the rest of a line (the clock).
bool matches(const QByteArray &text, const QByteArray &expected)
{
    // The whole expected text is escaped first. The escaped form of "{*}" is then replaced with
    // "[^\n]*". For example, "N9 ({*})" matches "N9 (" followed by anything up to the line end and
    // then ")".
    QString pattern = QRegularExpression::escape(QString::fromLatin1(expected));
    pattern.replace(QRegularExpression::escape(QStringLiteral("{*}")), QStringLiteral("[^\\n]*"));
    // \A and \z anchor the pattern to the whole text, so extra or missing trailing output fails.
    // Latin-1 conversion keeps each byte as one character.
    return QRegularExpression(QStringLiteral("\\A") + pattern + QStringLiteral("\\z"))
        .match(QString::fromLatin1(text))
        .hasMatch();
}

// Turns a literal list into a QVariantMap. QMap::insert replaces, so if a key is repeated the last
// value wins.
QVariantMap settings(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QVariantMap map;
    for (const auto &value : values)
        map.insert(QLatin1String(value.first), value.second);
    return map;
}

} // namespace

// Lets QFETCH carry Section and Job through QTest data columns.
Q_DECLARE_METATYPE(Section)
Q_DECLARE_METATYPE(Job)

class HeaderFooterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows show that both separator kinds end a folder, that only the last dot starts the
    // extension, that a dot inside a folder name is ignored, and that empty input gives an empty
    // name.
    void baseName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("base");
        QTest::newRow("backslashes, two dots") << "C:\\jobs\\plate.01.nc" << "plate.01";
        QTest::newRow("no dot") << "C:/jobs/plate" << "plate";
        QTest::newRow("dot only in a folder") << "C:/a.b/plate" << "plate";
        QTest::newRow("mixed separators") << "C:\\jobs/sub\\plate.nc" << "plate";
        QTest::newRow("bare name") << "plate.nc" << "plate";
        QTest::newRow("empty") << "" << "";
    }

    void baseName()
    {
        QFETCH(QString, path);
        QFETCH(QString, base);
        QCOMPARE(programBaseName(path), base);
    }

    // Each dialect wraps the base name differently: "O" and ";\n" for 7 and 45, "P" for 13 and 76,
    // "O" for 63, nothing at all for 69, and only a newline for 1.
    void dressedName_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("7") << 7 << QByteArray("Oplate;\n");
        QTest::newRow("45") << 45 << QByteArray("Oplate;\n");
        QTest::newRow("13") << 13 << QByteArray("Pplate\n");
        QTest::newRow("76") << 76 << QByteArray("Pplate\n");
        QTest::newRow("63") << 63 << QByteArray("Oplate\n");
        QTest::newRow("69") << 69 << QByteArray("plate");
        QTest::newRow("1") << 1 << QByteArray("plate\n");
    }

    void dressedName()
    {
        QFETCH(int, dialect);
        QFETCH(QByteArray, name);
        QCOMPARE(programName(dialect, QStringLiteral("C:/jobs/plate.nc")), name);
    }

    // Each row gives the section, the job, the exact bytes expected and the counter afterwards.
    // The counter is one past the last counted line: header 4 writes three lines, but its name
    // line is not counted, so the count ends at 3. Header 7 counts its name line, so four lines
    // end at 5.
    void text_data()
    {
        QTest::addColumn<Section>("section");
        QTest::addColumn<Job>("job");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("lineCount");

        const Section h = Section::Header;
        const Section f = Section::Footer;
        const QSizeF sheet(3000, 1500);
        // Gives a Job with only the dialect changed.
        auto job = [](int dialect) {
            Job j;
            j.dialect = dialect;
            return j;
        };
        // Takes the Job by value and applies a generic lambda to a Job&. The modified copy is
        // returned, so each row starts from the plain job.
        auto with = [](Job j, auto change) {
            change(j);
            return j;
        };

        QTest::newRow("header 4: name line not counted") << h << job(4) << QByteArray("%x\nN1 G91\nN2 F500\n") << 3;
        // The printed numbers step by ten (N20, N30) while the counter still steps by one per
        // counted line.
        QTest::newRow("header 49: numbers in tens")
            << h << job(49) << QByteArray("%x\nN0 G92X0Y0\nN20 G91 F427\nN30 G40\n") << 4;
        QTest::newRow("header 7: name line counted")
            << h << with(job(7), [](Job &j) { j.path = QStringLiteral("C:\\jobs\\plate.01.nc"); })
            << QByteArray("Oplate.01;\nG92 X0 Y0;\nG91;\nF500;\n") << 5;
        // The "%s%n" in the name comes out literally, so the name never acts as a format string.
        QTest::newRow("header 14: name with conversions printed as it stands")
            << h << with(job(14), [](Job &j) { j.path = QStringLiteral("C:/jobs/50%s%n.nc"); })
            << QByteArray("%\n50%s%n\nG91\n") << 4;
        // Dialect 2 writes nothing, and the counter stays at its starting 1.
        QTest::newRow("header 2: nothing") << h << job(2) << QByteArray() << 1;
        QTest::newRow("header 36: no feed") << h << job(36) << QByteArray("G92 X0 Y0\nG21\nG91\n") << 4;
        // The feed line appears only when SpeedCut is given: 1.5 is printed as F1500.
        QTest::newRow("header 36: feed")
            << h << with(job(36), [](Job &j) { j.settings = settings({{"SpeedCut", 1.5}}); })
            << QByteArray("G92 X0 Y0\nF1500\nG21\nG91\n") << 5;
        // These three rows show the values are chosen in thickness bands, with 8.0 and 7.99
        // falling into different bands.
        QTest::newRow("header 73: 8 mm")
            << h << with(job(73), [](Job &j) { j.settings = settings({{"Thickness", 8.0}}); })
            << QByteArray("G92X0.Y0.\nG91\nF800\n(P111=1300)\n(PLCR1=5000)\n") << 6;
        QTest::newRow("header 73: 7.99 mm")
            << h << with(job(73), [](Job &j) { j.settings = settings({{"Thickness", 7.99}}); })
            << QByteArray("G92X0.Y0.\nG91\nF1200\n(P111=1200)\n(PLCR1=4000)\n") << 6;
        QTest::newRow("header 73: thin plate")
            << h << with(job(73), [](Job &j) { j.settings = settings({{"Thickness", 0.5}}); })
            << QByteArray("G92X0.Y0.\nG91\nF4000\n(P111=700)\n(PLCR1=100)\n") << 6;
        // The sheet size is printed with two decimals. The folder's dot does not cut the name, so
        // the name line is "Pplate".
        QTest::newRow("header 13: sheet with two decimals")
            << h << with(job(13), [&](Job &j) { j.sheet = sheet; j.path = QStringLiteral("C:/a.b/plate"); })
            << QByteArray("%\nPplate\nG71\nG90\nQ=P001\nG10\nM10\n*P042=3000.00;P043=1500.00\nG160X1Y1Z1\nG165F8\n"
                          "G92X0Y0\nG09\n")
            << 13;
        // The text ends without a newline, and the counter ends at 1001, the number of that open
        // last line.
        QTest::newRow("header 65: restarts at 1001, last line open")
            << h << with(job(65), [&](Job &j) { j.sheet = sheet; })
            << QByteArray("%\n(<NcpProgram Version=\"1.0\" Units=\"Metric\">)\n(<Plan>)\nN1G29X3000Y1500P1H1A0\n"
                          "N2G52X0Y0L1O0\nN3G99\n(</Plan>)\n(<Part>)\nN1001G28X3000Y1500L1P1")
            << 1001;
        QTest::newRow("header 70: literal lines not counted")
            << h << with(job(70), [&](Job &j) { j.sheet = sheet; })
            << QByteArray("%\nN5 (*MODEL HANS_G8020-C1)\nN7 (*DFT)\nN9 (PARTS: 1)\nN11 (PART SIZE: 6000 X 1500)\n"
                          "N15 (*SHEET 3000.0 1500.0 6.0 0 1 0.0 0.0)\nN17 (START= BOTTOM-LEFT)\nN19 (*T100 B 0.2)\n"
                          "N21 (Steel)\nN23 G71\nN25 G90\nN27 G10\n*N26 P084=3000.0,P085=1500.0\nN29 Q999997\n"
                          "N31 Q999998\nN33 M10\nN35 G4F1000\nN37 G160X1Y1Z1\nN39 G165F22\nN41 G92X0Y0\nN43 G09\n"
                          "N45 G51R=P082 (PARAMETERS)\n*N44 IF P187=1 GO P001\nN47 (*****Part info*****)\n")
            << 4;
        // The date text is built at run time as day, month and year, unpadded, in the same form as
        // the header writes.
        const QDate today = QDate::currentDate();
        QTest::newRow("header 72: date, name not counted")
            << h << with(job(72), [&](Job &j) { j.sheet = sheet; })
            << QByteArray("%\nx\nN5 (*MODEL VICCAM_VL1530)\nN7 (*DFT)\nN9 (PARTS:1)\nN11 (PART SIZE: 3000 X 1500)\n"
                          "N13 (DATE ")
                   + QByteArray::number(today.day()) + ' ' + QByteArray::number(today.month()) + ' '
                   + QByteArray::number(today.year())
                   + QByteArray(")\nN15 (*SHEET 220.0 220.0 1.0 0 1 0.0 0.0)\nN17 (START= BOTTOM-LEFT)\n"
                                "N19 (*T100  B 0  )\nN21 (Steel)\nN23 G71\nN25 G90\nN27 Q990010\nN29 G10 (RELEASE)\n"
                                "N31 G92X0Y0\nN33 G09 (LOOK AHEAD ACTIVATE)\nN35 Q=P40\n")
            << 18;
        // A width of 2500.55 is printed as A25005, and a height of 1200 as B12000. The thickness
        // of 12.5 appears unchanged in the xcss line.
        QTest::newRow("header 74: sheet in tenths, xcss codes")
            << h << with(job(74), [](Job &j) {
                   j.sheet = QSizeF(2500.55, 1200);
                   j.settings = settings({{"Thickness", 12.5}});
               })
            << QByteArray("O3000\nG91\nG92X0Y0U0\nG65P9013A25005B12000\n/8M99\nM94\nG65P9303A12.5B3C1D2E4\n") << 8;
        // "{*}" stands for the clock line, so only that line's content is left unchecked.
        QTest::newRow("header 76: odd numbers, parts, sheet")
            << h << with(job(76), [&](Job &j) {
                   j.sheet = sheet;
                   j.path = QStringLiteral("plate.nc");
                   j.settings = settings({{"Thickness", 6.0}, {"PartNumber", 5}});
               })
            << QByteArray("%\nPplate\nN5 (*MODEL HANS_G3015-C1)\nN7 (5 PARTS)\nN9 ({*})\n"
                          "N11 (*SHEET 3000.0 1500.0 6.0 0 1 0.0 0.0 )\nN13 (START= BOTTOM-LEFT)\nN15 (*T100  B 0.2  )\n"
                          "N17 (Steel)\nN19 G71\nN21 G90\nN23 G10\n*N25 P084=3000.0,P085=1500.0\nN27 Q999997\n"
                          "N29 Q999998\nN31 M10\nN33 G4F1000\nN35 G160X1Y1Z1\nN37 G165F18\nN39 G92X0Y0\nN41 G09\n"
                          "N43 G51R=P082  (PARAMETERS)\n*N45 IF P187=1 GO P001\n")
            << 24;

        // The G40 line appears only while compensation is on. The next row drops it and ends one
        // count lower.
        QTest::newRow("footer 1: compensating") << f << job(1) << QByteArray("M08\nG40\nM02\n") << 4;
        QTest::newRow("footer 1: ignoring compensation")
            << f << with(job(1), [](Job &j) { j.settings = settings({{"IgnoreCompensation", true}}); })
            << QByteArray("M08\nM02\n") << 3;
        QTest::newRow("footer 13: nine contours")
            << f << with(job(13), [](Job &j) { j.contourNumber = 9; }) << QByteArray("M11\nG08\nG990037\nM30\n") << 5;
        QTest::newRow("footer 13: ten contours")
            << f << with(job(13), [](Job &j) { j.contourNumber = 10; })
            << QByteArray("Q990039\nM11\nG08\nG990037\nM30\n") << 6;
        // The ESC byte follows the last newline and is not counted, so three counted lines from 5
        // end at 8.
        QTest::newRow("footer 49: tens and ESC")
            << f << with(job(49), [](Job &j) { j.footerLine = 5; })
            << QByteArray("N50 M33 M45\nN60 G40\nN70 M30\n\x1b") << 8;
        QTest::newRow("footer 54: open last line, two ESC")
            << f << with(job(54), [](Job &j) { j.footerLine = 7; })
            << QByteArray("N0035G40\nN0040M33M35M34M45\nN0045M30\x1b\x1b") << 9;
        QTest::newRow("footer 60: ETX")
            << f << with(job(60), [](Job &j) { j.footerLine = 12; }) << QByteArray("N0012M02\n\x03") << 13;
        QTest::newRow("footer 65: line ends lead")
            << f << with(job(65), [](Job &j) { j.footerLine = 1005; })
            << QByteArray("M05\nN1005G40\n(</Contour>)\nN1007G98\n(</Part>)\n(</NcpProgram>)\n&\n") << 1012;
        QTest::newRow("footer 57: nothing") << f << job(57) << QByteArray() << 1;
        // The printed number is twice the counter plus one: a counter of 10 prints N21, then N23
        // and N25.
        QTest::newRow("footer 72: odd plus")
            << f << with(job(72), [](Job &j) { j.footerLine = 10; })
            << QByteArray("N21 G08 (LOOK AHEAD DEACTIVATE)\nN23 Q990011\nN25 M30 (END OF PROGRAM)\n") << 13;
        // Here the printed number is twice the counter minus one: a counter of 10 prints N19.
        QTest::newRow("footer 76: no contour")
            << f << with(job(76), [](Job &j) { j.footerLine = 10; })
            << QByteArray("N19 M11\nN21 G08\nN23 G990037\nN25 M30\n") << 14;
        QTest::newRow("footer 76: one contour")
            << f << with(job(76), [](Job &j) {
                   j.footerLine = 10;
                   j.contourNumber = 1;
               })
            << QByteArray("N19 Q990039\nN21 M11\nN23 G08\nN25 G990037\nN27 M30\n") << 15;
        // Dialects 0 and 77 lie outside 1 to 76, so they write nothing and leave the counter at 1.
        QTest::newRow("footer outside the catalogue") << f << job(77) << QByteArray() << 1;
        QTest::newRow("header outside the catalogue") << h << job(0) << QByteArray() << 1;
    }

    // When the "{*}" pattern fails to match, QCOMPARE repeats the check on the literal bytes, so
    // the failure report prints both texts.
    void text()
    {
        QFETCH(Section, section);
        QFETCH(Job, job);
        QFETCH(QByteArray, expected);
        QFETCH(int, lineCount);

        // Each row writes into its own temporary directory, so no file carries over between rows.
        QTemporaryDir dir;
        const Written written = writeSection(job, section, dir.filePath(QStringLiteral("program.nc")));
        if (!matches(written.text, expected))
            QCOMPARE(written.text, expected);
        QCOMPARE(written.lineCount, lineCount);
    }

    // Dialect 75 takes its current from "GCodeType.xml" in the current
    // directory (0 without one) and starts the tool at the sheet's top edge.
    void header75_data()
    {
        // With a thickness of 10, between the 6 and 12 entries, the header is expected to print
        // 80, the 6 mm entry's value, not an interpolated one.
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("current");
        QTest::newRow("configured") << QByteArray("<GCodeType><M id=\"75\"><ThicknessList>"
                                                  "<E><thickness>6</thickness><electricity>80</electricity></E>"
                                                  "<E><thickness>12</thickness><electricity>130</electricity></E>"
                                                  "</ThicknessList></M></GCodeType>")
                                    << 80;
        QTest::newRow("no file") << QByteArray() << 0;
    }

    void header75()
    {
        QFETCH(QByteArray, config);
        QFETCH(int, current);

        QTemporaryDir dir;
        // The file is written only when there is content, so the "no file" row runs with no
        // GCodeType.xml in the directory.
        if (!config.isEmpty()) {
            QFile file(dir.filePath(QStringLiteral("GCodeType.xml")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(config);
        }
        // The lookup reads the file relative to the current directory. The directory is changed
        // for the write and restored before any comparison, so later tests in the process see the
        // old directory.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        Job job;
        job.dialect = 75;
        job.sheet = QSizeF(3000, 1500);
        job.settings = settings({{"Thickness", 10.0}});
        const Written written = writeSection(job, Section::Header, dir.filePath(QStringLiteral("program.nc")));
        QDir::setCurrent(previous);

        QCOMPARE(written.text, QByteArray("%\nG91\nG71\n(>50<PS,1,1,0,0)\n(>50<PS,3,1,1,0.394)\n(>50<PS,3,1,0,")
                                   + QByteArray::number(current) + ")\n(>50<PS,13,1,0,0)\n(>50<TH,5,1,0,0)\n");
        // The tool starts at the sheet's left bound (10) and its top edge (20 + 1500).
        QCOMPARE(written.current.x, 10.0);
        QCOMPARE(written.current.y, 1520.0);
    }

    // A closed file prints nothing; the header still restarts the counter
    // and records the sheet size for later programs.
    void closedFile()
    {
        // No file is ever opened on this writer.
        KerfGen plugin;
        plugin.setMachineType(4);
        Shx_Container sheet;
        sheet.boundsMax = Shx_Point(3000.0, 1500.0);
        plugin.setSheet(&sheet);
        // The counter starts at 40 so that the check below shows the header set it back to 1.
        plugin.m_lineCount = 40;
        ProgramWriter writer(&plugin);
        // With no file, writeHeader reports false. writeFooter reports true and leaves the counter
        // unchanged.
        QVERIFY(!writer.writeHeader(QStringLiteral("x.txt")));
        QCOMPARE(plugin.lineCount(), 1);
        QCOMPARE(plugin.sheetWidth, 3000.0);
        QCOMPARE(plugin.sheetHeight, 1500.0);
        QVERIFY(writer.writeFooter());
        QCOMPARE(plugin.lineCount(), 1);
    }
};

QTEST_GUILESS_MAIN(HeaderFooterTest)
#include "tst_header_footer.moc"
