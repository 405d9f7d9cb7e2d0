// ".gen" nesting files: the G-code they are converted into, the name of the
// converted file, and the geometry read back from it.
#include "KerfGen.h"
#include "ProgramReader.h"
#include "ReaderFixture.h"
#include "UserMessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace common;
using namespace kerfgen;

// init runs before each test function and sends every UserMessage into m_messages; cleanup runs
// after it and removes that sink, so no message goes to a lambda that holds this after the object
// is gone.
class TestGenConversion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void convertsSections_data();
    void convertsSections();
    void namesTheConvertedFile_data();
    void namesTheConvertedFile();
    void readsTheConvertedProgramBack();
    void outputOntoTheInputKeepsIt_data();
    void outputOntoTheInputKeepsIt();
    void failedWriteKeepsTheOldOutput();

private:
    // One folder serves every test function and row of this object, so a later row overwrites
    // plate.gen and plate.txt; tests that need a folder with no earlier files make their own
    // ScratchFiles.
    ScratchFiles m_files;
    QStringList m_messages;
};

namespace {

// convertsSections expects every converted file to be kPrologue, then the section G-code, then
// kEpilogue; G91 means each written move is relative to the one before.
const QByteArray kPrologue = "G92 X0 Y0\nG21\nG91\n";
const QByteArray kEpilogue = "M02\n";

} // namespace

void TestGenConversion::init()
{
    m_messages.clear();
    UserMessage::setSink([this](UserMessage::Icon, const QString &title, const QString &text) {
        m_messages << title + QStringLiteral(": ") + text;
    });
}

void TestGenConversion::cleanup()
{
    // An empty function clears the sink set in init.
    UserMessage::setSink({});
}

void TestGenConversion::convertsSections_data()
{
    QTest::addColumn<QByteArray>("gen");
    QTest::addColumn<QByteArray>("gcode");

    // The marking start is a rapid to START_U/START_V, and U/V are then written relative to it: 15
    // − 10 = 5 and 20 − 20 = 0 give X5.0 Y0.0. M11 opens marking and M10 closes it.
    QTest::newRow("first marking path starts with a rapid")
        << QByteArray("GENERAL_DATA\nSTARTING_POS_X=0\nSTARTING_POS_Y=0\nMARKING_DATA\nSTART_U=10\nSTART_V=20\n"
                      "U=15\nV=20\nEND_OF_MARKING_DATA\n")
        << QByteArray("M11\nG00 X10.0 Y20.0\nM09\nG01 X5.0 Y0.0\nM10\n");
    // The row expects G42 and M07 to come only after the hole's DIRECTION, ahead of the hook's own
    // move of X2.0; the hole's point then follows as X0.0 Y5.0 from 2,0.
    QTest::newRow("start hook waits for the contour's side")
        << QByteArray("GENERAL_DATA\nBURNING_DATA\nSTART_U=0\nSTART_V=0\nSHAPE=START_HOOK\nU=2\nV=0\n"
                      "SHAPE=HOLE\nDIRECTION=1\nU=2\nV=5\nEND_OF_BURNING_DATA\n")
        << QByteArray("G00 X0.0 Y0.0\nG42\nM07\nG01 X2.0 Y0.0\nG01 X0.0 Y5.0\n");
    QTest::newRow("outer contour with direction 0 is cut on the right")
        << QByteArray("GENERAL_DATA\nBURNING_DATA\nSTART_U=0\nSTART_V=0\nSHAPE=START_HOOK\nU=1\nV=0\n"
                      "SHAPE=OUTER_CONTOUR\nDIRECTION=0\nEND_OF_BURNING_DATA\n")
        << QByteArray("G00 X0.0 Y0.0\nG42\nM07\nG01 X1.0 Y0.0\n");
    // AMP=1 gives G03 and AMP=-1 gives G02. The ends are relative, so the second arc, from 10,0
    // back to 0,0, is X-10.0. After RADIUS=0, moves are straight G01 again.
    QTest::newRow("radius makes arcs until it drops to 0")
        << QByteArray("GENERAL_DATA\nBURNING_DATA\nSTART_U=0\nSTART_V=0\nRADIUS=5\nAMP=1\nORIGIN_U=5\nORIGIN_V=0\n"
                      "U=10\nV=0\nAMP=-1\nU=0\nV=0\nRADIUS=0\nU=0\nV=3\nEND_OF_BURNING_DATA\n")
        << QByteArray("G00 X0.0 Y0.0\nG03 X10.0 Y0.0 I5.0 J0.0\nG02 X-10.0 Y0.0 I5.0 J0.0\nG01 X0.0 Y3.0\n");
    // After the end hook's move, M08 and G40 are written before the next section's move; U=2 V=2
    // from 1,1 is X1.0 Y1.0.
    QTest::newRow("end hook closes with M08 G40")
        << QByteArray("GENERAL_DATA\nBURNING_DATA\nSTART_U=0\nSTART_V=0\nSHAPE=END_HOOK\nU=1\nV=1\n"
                      "END_OF_BURNING_DATA\nBURNING_DATA\nU=2\nV=2\nEND_OF_BURNING_DATA\n")
        << QByteArray("G00 X0.0 Y0.0\nG01 X1.0 Y1.0\nM08\nG40\nG01 X1.0 Y1.0\n");
    // Only the first U/V pair of an idle section makes a rapid; the later pair at 8,0 is not
    // written.
    QTest::newRow("one rapid per idle section")
        << QByteArray("GENERAL_DATA\nSTART_U=0\nSTART_V=0\nIDLE_DATA\nU=4\nV=0\nU=8\nV=0\nEND_OF_IDLE_DATA\n")
        << QByteArray("G00 X0.0 Y0.0\nG00 X4.0 Y0.0\n");
    QTest::newRow("a move outside every section writes nothing")
        << QByteArray("GENERAL_DATA\nSTART_U=0\nSTART_V=0\nU=4\nV=7\n")
        << QByteArray("G00 X0.0 Y0.0\n");
    // M12 comes once, at the first burning section after a marking section; the second
    // BURNING_DATA adds no M12.
    QTest::newRow("M12 only after a marking section")
        << QByteArray("GENERAL_DATA\nMARKING_DATA\nEND_OF_MARKING_DATA\nBURNING_DATA\nEND_OF_BURNING_DATA\n"
                      "BURNING_DATA\n")
        << QByteArray("M11\nM10\nM12\n");
    QTest::newRow("start value on a last line without its line break")
        << QByteArray("GENERAL_DATA\nSTART_U=12.5\nSTART_V=7.5") << QByteArray("G00 X12.5 Y7.5\n");
    // A value of inf or nan reads as 0: U=inf leaves X at 0, V=nan takes V from 5 to 0 (Y-5.0),
    // and RADIUS=nan makes no arc.
    QTest::newRow("inf and nan are no numbers")
        << QByteArray("GENERAL_DATA\nBURNING_DATA\nSTART_U=0\nSTART_V=0\nU=inf\nV=5\nU=-inf\nV=nan\n"
                      "RADIUS=nan\nU=1\nV=1\n")
        << QByteArray("G00 X0.0 Y0.0\nG01 X0.0 Y5.0\nG01 X0.0 Y-5.0\nG01 X1.0 Y1.0\n");
    // A key counts only at the start of a line, so "X U=4" sets nothing and the next move runs
    // from 0,0.
    QTest::newRow("key that must begin the line is ignored inside it")
        << QByteArray("GENERAL_DATA\nBURNING_DATA\nSTART_U=0\nSTART_V=0\nX U=4\nU=1\nV=1\n")
        << QByteArray("G00 X0.0 Y0.0\nG01 X1.0 Y1.0\n");
}

void TestGenConversion::convertsSections()
{
    QFETCH(QByteArray, gen);
    QFETCH(QByteArray, gcode);
    KerfGen plugin;
    plugin.setMachineType(1);
    // The backend names the output extension: plate.gen is converted into plate.txt in the same
    // folder.
    plugin.backend = QStringLiteral("txt");
    ProgramReader reader(&plugin);
    // readProgramFile converts the .gen file and then reads the result; a null container means
    // that either step failed.
    ContainerPtr container(reader.readProgramFile(m_files.write(QStringLiteral("plate.gen"), gen), Shx_Point()));
    QVERIFY(container);
    QCOMPARE(m_files.read(QStringLiteral("plate.txt")), kPrologue + gcode + kEpilogue);
}

void TestGenConversion::namesTheConvertedFile_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("messages");
    // The ".gen" is found without regard to case and replaced by the backend's extension as given,
    // so PLATE.GEN becomes PLATE.txt.
    QTest::newRow("lower-case extension") << "plate1.gen" << "plate1.txt" << QStringList();
    QTest::newRow("upper-case extension") << "PLATE.GEN" << "PLATE.txt" << QStringList();
    // Only the last ".gen" is replaced.
    QTest::newRow("last .gen counts") << "a.gen.b.gen" << "a.gen.b.txt" << QStringList();
    QTest::newRow("no .gen in the name") << "plate.nc" << QString()
                                         << QStringList{"File Error: Please Open File With Name as *.gen"};
}

void TestGenConversion::namesTheConvertedFile()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QStringList, messages);
    KerfGen plugin;
    plugin.setMachineType(1);
    plugin.backend = QStringLiteral("txt");
    ProgramReader reader(&plugin);
    ContainerPtr container(reader.readProgramFile(m_files.write(input, "GENERAL_DATA\n"), Shx_Point()));
    // A container must come back exactly when an output name is expected; with no .gen name there
    // is no output and only the error message.
    QCOMPARE(container != nullptr, !output.isEmpty());
    if (!output.isEmpty())
        QVERIFY(QFile::exists(m_files.path(output)));
    QCOMPARE(m_messages, messages);
}

void TestGenConversion::readsTheConvertedProgramBack()
{
    KerfGen plugin;
    plugin.setMachineType(1);
    plugin.backend = QStringLiteral("nc");
    // setFileName and readProgram take the same path as readProgramFile: the .gen file is
    // converted to part.nc, which is then read back into moves.
    plugin.setFileName(m_files.write(QStringLiteral("part.gen"),
                                     "GENERAL_DATA\nSTARTING_POS_X=0\nSTARTING_POS_Y=0\n"
                                     "MARKING_DATA\nSTART_U=10\nSTART_V=0\nU=20\nV=0\nEND_OF_MARKING_DATA\n"
                                     "BURNING_DATA\nSTART_U=30\nSTART_V=0\nSHAPE=START_HOOK\nU=35\nV=0\n"
                                     "SHAPE=OUTER_CONTOUR\nDIRECTION=1\nRADIUS=5\nAMP=1\nORIGIN_U=40\n"
                                     "ORIGIN_V=0\nU=45\nV=0\nEND_OF_BURNING_DATA\n"));
    Shx_Container *container = nullptr;
    QVERIFY(plugin.readProgram(&container));
    // The caller owns the container that readProgram hands back.
    ContainerPtr owned(container);
    // Only the first path of a .gen file starts with a rapid; the start of
    // the burning path is no move in the converted program.
    QCOMPARE(describe(container), (QStringList{"1 L 0,0 > 10,0", "2 L 10,0 > 20,0", "4 L 20,0 > 25,0",
                                               "4 A 25,0 > 35,0 c 30,0 ccw"}));
}

void TestGenConversion::outputOntoTheInputKeepsIt_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("link"); // how the output's name is made to reach the input
    // With backend "gen" the output name is the input's own name, so the two paths are the same
    // file.
    QTest::newRow("backend gen names the input itself") << QStringLiteral("gen") << QString();
    QTest::newRow("output is a hard link to the input") << QStringLiteral("txt") << QStringLiteral("hard");
    QTest::newRow("output is a symbolic link to the input") << QStringLiteral("txt") << QStringLiteral("symbolic");
}

void TestGenConversion::outputOntoTheInputKeepsIt()
{
    QFETCH(QString, backend);
    QFETCH(QString, link);
    const QByteArray gen = "GENERAL_DATA\nBURNING_DATA\nSTART_U=1\nSTART_V=1\n";
    // A fresh folder makes sure no same.txt exists before the link is made.
    ScratchFiles files;
    const QString input = files.write(QStringLiteral("same.gen"), gen);
    const QByteArray output = QFile::encodeName(files.path(QStringLiteral("same.txt")));
    // The link is made before conversion, so the output name already leads to the input file.
    if (link == QLatin1String("hard"))
        QCOMPARE(::link(QFile::encodeName(input).constData(), output.constData()), 0);
    else if (link == QLatin1String("symbolic"))
        QCOMPARE(::symlink(QFile::encodeName(input).constData(), output.constData()), 0);
    KerfGen plugin;
    plugin.setMachineType(1);
    plugin.backend = backend;
    ProgramReader reader(&plugin);
    ContainerPtr container(reader.readProgramFile(input, Shx_Point()));
    // Conversion refuses when output and input are one file, and the input keeps its bytes.
    QVERIFY(!container);
    QCOMPARE(files.read(QStringLiteral("same.gen")), gen);
}

void TestGenConversion::failedWriteKeepsTheOldOutput()
{
    const QByteArray old = "G92 X0 Y0\nG21\nG91\nM02\n";
    ScratchFiles files;
    files.write(QStringLiteral("full.txt"), old);
    QByteArray gen = "GENERAL_DATA\nBURNING_DATA\nSTART_U=0\nSTART_V=0\n";
    // Two thousand U/V pairs make a G-code output of well over 4 KiB, so writing it must pass the
    // size limit set below.
    for (int i = 0; i < 2000; ++i)
        gen += "U=" + QByteArray::number(i) + "\nV=1\n";
    const QString input = files.write(QStringLiteral("full.gen"), gen);
    KerfGen plugin;
    plugin.setMachineType(1);
    plugin.backend = QStringLiteral("txt");
    ProgramReader reader(&plugin);

    // A disk that fills up after 4 KiB: writes past it fail (EFBIG, the
    // signal ignored) as they would with ENOSPC.
    rlimit saved{};
    // The old limit is saved so that it can be put back.
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit full = saved;
    full.rlim_cur = 4096;
    // SIGXFSZ is ignored so that writing past the limit makes write fail instead of ending the
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
    ContainerPtr container(reader.readProgramFile(input, Shx_Point()));
    // The limit and the handler are restored before any check, since a failing QVERIFY returns
    // early and would leave them set for the rest of the run.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!container);
    QCOMPARE(files.read(QStringLiteral("full.txt")), old);
    // The folder holds only full.txt and full.gen afterwards.
    QCOMPARE(QDir(QFileInfo(input).path()).entryList(QDir::Files).size(), 2); // no half-written copy left
}

QTEST_GUILESS_MAIN(TestGenConversion)
#include "tst_gen_conversion.moc"
