// The order of a whole program and what writeProgram answers when the
// program cannot be written completely.
#include "WriterFixture.h"

#include "ContourRecord.h"
#include "DialectCatalogue.h"
#include "OwnPartWriters.h"
#include "Shx_Container.h"
#include "Shx_Line.h"
#include "UserMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace common;
using namespace kerfgen;

class WriteDriverTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void dialectOneProgram();
    void markOffsetShiftsOnlyTheMarkingPass();
    void cutAfterMarkingThatEndsAtZeroLightsTheTorch();
    void sheetTourAndReturnHome();
    void emptySheetWritesLikeNoSheet_data();
    void emptySheetWritesLikeNoSheet();
    void refusedWithoutTouchingTheFile_data();
    void refusedWithoutTouchingTheFile();
    void oddRecordsStillGiveAProgram();
    void diskFullIsAFailure();
    void ownPartWriterWhereTheCatalogueSaysOwn();

private:
    QByteArray read(const QString &path);
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Each test gets a fresh temporary folder and a sink that drops every message.
void WriteDriverTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    UserMessage::setSink([](UserMessage::Icon, const QString &, const QString &) {});
}

void WriteDriverTest::cleanup()
{
    // Clearing the sink keeps later tests from inheriting it.
    UserMessage::setSink({});
}

QByteArray WriteDriverTest::read(const QString &path)
{
    QFile file(path);
    // A missing file reads as "<missing>", so a failed comparison shows that word instead of
    // stopping on open.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

void WriteDriverTest::dialectOneProgram()
{
    KerfGen plugin;
    plugin.setMachineType(1);
    // Parameters are set by name; three decimals make 10 print as 10.000.
    plugin.setParameters({{QStringLiteral("Decimals"), 3}, {QStringLiteral("CodeRatio"), 1.0}});
    plugin.setSheet(nullptr);
    const QString path = m_dir->filePath(QStringLiteral("one.nc"));
    plugin.setFileName(path);
    const Sketch part(QStringLiteral("L 10 0 20 0"));
    QVERIFY(plugin.writeProgram({}, part.records()));
    // After the header G92, G21, G91 comes the cut; M08 and G40 then close it before M02, even
    // though no rapid follows.
    QCOMPARE(read(path), QByteArray("G92 X0 Y0\nG21\nG91\nG00 X10.000 Y0.000\nG41\nM07\nG01 X10.000 Y0.000\n"
                                    "M08\nG40\nM02\n"));
    QCOMPARE(plugin.rapidLength(), 10.0);
    QCOMPARE(plugin.cutLength(), 10.0);
    QCOMPARE(plugin.pierceCount(), 1);
    QCOMPARE(plugin.lineCount(), 11);
}

void WriteDriverTest::markOffsetShiftsOnlyTheMarkingPass()
{
    KerfGen plugin;
    plugin.setMachineType(1);
    plugin.setParameters({{QStringLiteral("MarkOffsetX"), 10.0}, {QStringLiteral("MarkOffsetY"), 5.0}});
    plugin.setSheet(nullptr);
    const QString path = m_dir->filePath(QStringLiteral("offset.nc"));
    plugin.setFileName(path);
    const Sketch mark(QStringLiteral("L 20 20 30 20"));
    const Sketch part(QStringLiteral("L 50 0 60 0"));
    // The part's rapid from zero to (50, 0) prints X60 Y5, with the (10, 5) offset added back.
    QVERIFY(plugin.writeProgram(mark.records(), part.records()));
    const QByteArray text = read(path);
    // The marking pass starts from the marking tool at (10, 5) and ends at
    // the program zero; the cutting tool is then (10, 5) behind it.
    QVERIFY2(text.contains("M11\nG00 X10 Y15\nM09\nG01 X10 Y0\nM10\nG00 X-30 Y-20\nM10\nM12\nG00 X60 Y5\n"),
             text.constData());
}

void WriteDriverTest::cutAfterMarkingThatEndsAtZeroLightsTheTorch()
{
    KerfGen plugin;
    plugin.setMachineType(1);
    // With one decimal, any move that does print shows as 0.0 rather than being dropped.
    plugin.setParameters({{QStringLiteral("Decimals"), 1}});
    plugin.setSheet(nullptr);
    const QString path = m_dir->filePath(QStringLiteral("zero.nc"));
    plugin.setFileName(path);
    // The mark ends at the program zero and the part starts there: neither
    // the traverse home nor the rapid to the part has any length.
    const Sketch mark(QStringLiteral("L 10 0 0 0"));
    const Sketch part(QStringLiteral("L 0 0 0 10"));
    QVERIFY(plugin.writeProgram(mark.records(), part.records()));
    // No G00 stands before G41, because neither zero-length traverse prints; G41 and M07 still
    // open the cut.
    QCOMPARE(read(path), QByteArray("G92 X0 Y0\nG21\nG91\nM11\nG00 X10.0 Y0.0\nM09\nG01 X-10.0 Y0.0\nM10\nM12\n"
                                    "G41\nM07\nG01 X0.0 Y10.0\nM08\nG40\nM02\n"));
}

void WriteDriverTest::sheetTourAndReturnHome()
{
    KerfGen plugin;
    plugin.setMachineType(41); // moves without torch codes: only the tour shows
    Shx_Container sheet;
    sheet.children = {new Shx_Line({0, 0}, {100, 0}), new Shx_Line({100, 0}, {100, 50}),
                      new Shx_Line({100, 50}, {0, 50}), new Shx_Line({0, 50}, {0, 0})};
    sheet.updateBounds();
    plugin.setSheet(&sheet);
    // CheckPlate adds a rapid tour of the sheet before the part, and ReturnHome adds the rapid
    // back to zero after it.
    plugin.setParameters({{QStringLiteral("CheckPlate"), true}, {QStringLiteral("ReturnHome"), true}});
    const QString path = m_dir->filePath(QStringLiteral("tour.nc"));
    plugin.setFileName(path);
    const Sketch part(QStringLiteral("L 10 10 20 10"));
    QVERIFY(plugin.writeProgram({}, part.records()));
    // The tour steps are 100, 50, -100 and -50. Then come the rapid to (10, 10), the cut, and the
    // way home from (20, 10).
    QVERIFY2(read(path).contains("G00 X100 Y0\nG00 X0 Y50\nG00 X-100 Y0\nG00 X0 Y-50\n"
                                 "G00 X10 Y10\nG01 X10 Y0\nG00 X-20 Y-10\n"),
             read(path).constData());
    // The rapid length is 300 for the tour's perimeter, plus √200 in and √500 home.
    QCOMPARE(plugin.rapidLength(), 300.0 + std::hypot(10.0, 10.0) + std::hypot(20.0, 10.0));
}

void WriteDriverTest::emptySheetWritesLikeNoSheet_data()
{
    QTest::addColumn<int>("dialect");
    QTest::newRow("1, starts from the sheet corner") << 1;
    QTest::newRow("13, sheet size line") << 13;
    QTest::newRow("65, sheet size in the header") << 65;
    QTest::newRow("75, start at the top edge") << 75;
}

// An empty sheet's box is the inverted one (1e10 down to -1e10): printed as
// a sheet size or used as a start it gave -20000000000 and rapids of 1e10 mm.
void WriteDriverTest::emptySheetWritesLikeNoSheet()
{
    QFETCH(int, dialect);
    QByteArray programs[2];
    // The program is written once without a sheet and once with an empty one, and the two texts
    // must match byte for byte.
    for (int withEmptySheet = 0; withEmptySheet < 2; ++withEmptySheet) {
        KerfGen plugin;
        plugin.setMachineType(dialect);
        Shx_Container empty;
        empty.updateBounds();
        plugin.setSheet(withEmptySheet ? &empty : nullptr);
        // Same program name, so only the sheet can make a difference.
        QVERIFY(QDir(m_dir->path()).mkpath(QString::number(withEmptySheet)));
        const QString path = m_dir->filePath(QStringLiteral("%1/sheet.nc").arg(withEmptySheet));
        plugin.setFileName(path);
        const Sketch part(QStringLiteral("L 10 0 20 0"));
        QVERIFY(plugin.writeProgram({}, part.records()));
        programs[withEmptySheet] = read(path);
        // The rapid length must stay far below the 1e10 scale that an inverted box would give.
        QVERIFY(plugin.rapidLength() < 1e6);
    }
    QCOMPARE(programs[1], programs[0]);
}

void WriteDriverTest::refusedWithoutTouchingTheFile_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<bool>("withParts");
    QTest::addColumn<QString>("fileName");
    // Without parts the write is refused, even though marks are given.
    QTest::newRow("no parts, marks only") << 1 << false << "old.nc";
    QTest::newRow("dialect 0") << 0 << true << "old.nc";
    QTest::newRow("dialect 77") << 77 << true << "old.nc";
    QTest::newRow("folder missing") << 1 << true << "missing/new.nc";
}

void WriteDriverTest::refusedWithoutTouchingTheFile()
{
    QFETCH(int, dialect);
    QFETCH(bool, withParts);
    QFETCH(QString, fileName);
    const QString path = m_dir->filePath(fileName);
    {
        // old.nc is written before each row, so the test can see that a refused write leaves it
        // alone.
        QFile old(m_dir->filePath(QStringLiteral("old.nc")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous program\n");
    }
    KerfGen plugin;
    plugin.setMachineType(dialect);
    plugin.setFileName(path);
    const Sketch geometry(QStringLiteral("L 0 0 10 0"));
    // Marks are always passed; parts are passed only where the row says so.
    QVERIFY(!plugin.writeProgram(geometry.records(), withParts ? geometry.records() : QList<ContourRecord *>()));
    // old.nc keeps its content, including in the rows that name it as the target.
    QCOMPARE(read(m_dir->filePath(QStringLiteral("old.nc"))), QByteArray("previous program\n"));
    // A refused write must not create the missing folder.
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("missing"))));
}

void WriteDriverTest::oddRecordsStillGiveAProgram()
{
    KerfGen plugin;
    plugin.setMachineType(1);
    plugin.setSheet(nullptr);
    const QString path = m_dir->filePath(QStringLiteral("odd.nc"));
    plugin.setFileName(path);
    Shx_Container empty;
    ContourRecord emptySections;
    emptySections.leadIn = &empty;
    emptySections.path = &empty;
    ContourRecord noSections;
    Shx_Container withNull;
    // One container holds both a null child and a zero-length line.
    withNull.children = {nullptr, new Shx_Line({0, 0}, {0, 0})};
    ContourRecord nullChild;
    nullChild.path = &withNull;
    const QList<ContourRecord *> records{nullptr, &emptySections, &noSections, &nullChild};
    // The same list serves as marks and as parts, with a null record first.
    QVERIFY(plugin.writeProgram(records, records));
    // Header, the marking blocks around no strokes at all, a standing rapid
    // per part record and the standing cut of the zero-length line, footer.
    QCOMPARE(read(path), QByteArray("G92 X0 Y0\nG21\nG91\nM11\nM10\nM12\n"
                                    "G00 X0 Y0\nG00 X0 Y0\nG00 X0 Y0\nG41\nM07\nG01 X0 Y0\nM08\nG40\nM02\n"));
}

void WriteDriverTest::diskFullIsAFailure()
{
    // /dev/full opens but fails every write for lack of space; the test is skipped where the
    // device cannot be written.
    if (!QFileInfo(QStringLiteral("/dev/full")).isWritable())
        QSKIP("no /dev/full here");
    KerfGen plugin;
    plugin.setMachineType(1);
    plugin.setFileName(QStringLiteral("/dev/full"));
    const Sketch part(QStringLiteral("L 0 0 10 0"));
    // A failed write must make writeProgram return false.
    QVERIFY(!plugin.writeProgram({}, part.records()));
}

// The catalogue decides who writes a part; a dialect it sends to an own
// part writer that has none would lose its framing silently.
void WriteDriverTest::ownPartWriterWhereTheCatalogueSaysOwn()
{
    for (int number = kFirstDialect; number <= kLastDialect; ++number) {
        const Dialect &row = *dialect(number);
        // Every catalogue row is checked both ways: a row that is not Generic must have its own
        // part writer, and a Generic row must have none.
        QVERIFY2((row.part != PartWriter::Generic) == (ownPartWriter(row) != nullptr),
                 qPrintable(QString::number(number)));
    }
}

QTEST_GUILESS_MAIN(WriteDriverTest)
#include "tst_write_driver.moc"
