// Every dialect's whole program for one small fixed job, compared with an
// approved copy in expected/NN.nc. Each copy was read line by line against
// the dialect's header, move, marking and footer texts before it was
// approved, so any later change of a single character shows up here.
//
// To approve a deliberate change, regenerate the copies and review the diff:
//   QUORLEX_APPROVE_EXPECTED=1 <build>/bin/tst_expected_programs
//   git diff tests/kerfgen_expected/expected
#include "KerfGen.h"

#include "ContourRecord.h"
#include "Shx_Arc.h"
#include "Shx_Circle.h"
#include "Shx_Container.h"
#include "Shx_Line.h"
#include "UserMessage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace common;

namespace {

Shx_Arc *arc(Shx_Point from, Shx_Point to, Shx_Point centre, bool clockwise)
{
    return new Shx_Arc(centre, std::hypot(from.x - centre.x, from.y - centre.y),
                       std::atan2(from.y - centre.y, from.x - centre.x), std::atan2(to.y - centre.y, to.x - centre.x),
                       clockwise);
}

// The job: a 500 x 300 sheet, one mark (a line and a clockwise arc), an outer
// contour with a lead-in, both arc directions, two sharp corners and a
// lead-out, and a round hole cut with right-hand kerf. Odd thousandths make
// the two-decimal rounding and the carried position matter.
struct Job {
    Shx_Container sheet, markPath, leadIn, path, tail, holeLeadIn, holePath;
    ContourRecord mark, outer, hole;

    Job()
    {
        const Shx_Point corners[] = {{0, 0}, {500, 0}, {500, 300}, {0, 300}};
        for (int i = 0; i < 4; ++i)
            sheet.children.append(new Shx_Line(corners[i], corners[(i + 1) % 4]));

        markPath.children.append(new Shx_Line({20, 20}, {60.004, 20}));
        markPath.children.append(arc({60.004, 20}, {80.004, 40}, {80.004, 20}, true));
        mark.path = &markPath;

        leadIn.children.append(new Shx_Line({95.004, 40.003}, {105, 50}));
        path.children.append(new Shx_Line({105, 50}, {200, 50}));
        path.children.append(arc({200, 50}, {200, 150}, {200, 100}, false));
        path.children.append(new Shx_Line({200, 150}, {100, 150}));
        path.children.append(new Shx_Line({100, 150}, {140, 100}));
        path.children.append(arc({140, 100}, {100, 60}, {100, 100}, true));
        path.children.append(new Shx_Line({100, 60}, {105, 50}));
        tail.children.append(new Shx_Line({105, 50}, {110.006, 55}));
        outer.leadIn = &leadIn;
        outer.path = &path;
        outer.tail = &tail;
        outer.areaClassed = true;

        holeLeadIn.children.append(new Shx_Line({350, 100}, {364.996, 100}));
        holePath.children.append(new Shx_Circle({350, 100}, 15));
        hole.leadIn = &holeLeadIn;
        hole.path = &holePath;
        hole.kerfRight = true;
        hole.areaClassed = true;

        for (Shx_Container *c : {&sheet, &markPath, &leadIn, &path, &tail, &holeLeadIn, &holePath})
            c->updateBounds();
    }
};

// The date lines of dialects 72 and 76 change every day; only their date
// text is replaced.
QByteArray maskDate(int dialect, const QByteArray &program)
{
    QList<QByteArray> lines = program.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (dialect == 72 && lines[i].startsWith("N13 (DATE "))
            lines[i] = "N13 (DATE <date>)";
        // The fifth line: "%", the name, the model, the part count, the date.
        if (dialect == 76 && i == 4 && lines[i].startsWith("N9 ("))
            lines[i] = "N9 (<date>)";
    }
    return lines.join('\n');
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString expectedPath(int dialect)
{
    return QStringLiteral(EXPECTED_DIR "/%1.nc").arg(dialect, 2, 10, QLatin1Char('0'));
}

} // namespace

class ExpectedProgramsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void program_data();
    void program();

private:
    QTemporaryDir m_dir;
    QStringList m_boxes;
};

void ExpectedProgramsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The thickness lookup reads its table from the current directory.
    QVERIFY(QFile::copy(QStringLiteral(THICKNESS_TABLE), m_dir.filePath(QStringLiteral("GCodeType.xml"))));
    QVERIFY(QDir::setCurrent(m_dir.path()));
    UserMessage::setSink([this](UserMessage::Icon, const QString &title, const QString &) {
        m_boxes.append(title);
    });
}

void ExpectedProgramsTest::program_data()
{
    QTest::addColumn<int>("dialect");
    for (int d = 1; d <= 76; ++d)
        QTest::newRow(qPrintable(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')))) << d;
}

void ExpectedProgramsTest::program()
{
    QFETCH(int, dialect);
    Job job;
    KerfGen plugin;
    plugin.setMachineType(dialect);
    plugin.setFileName(m_dir.filePath(QStringLiteral("PLATE8.nc")));
    plugin.setParameters({{QStringLiteral("Decimals"), 2},
                          {QStringLiteral("CodeRatio"), plugin.defaultCodeRatio(dialect)},
                          {QStringLiteral("Thickness"), 8},
                          {QStringLiteral("SpeedCut"), 1.5},
                          {QStringLiteral("WarmupTime"), 2},
                          {QStringLiteral("PartNumber"), 2},
                          {QStringLiteral("ReturnHome"), true},
                          {QStringLiteral("CheckPlate"), false}});
    plugin.setSheet(&job.sheet);
    // The values the setting dialogs of dialects 72, 74 and 75 would give.
    plugin.areaParams[0] = 0.005;
    plugin.areaParams[1] = 0.02;
    plugin.areaParams[2] = 0.1;
    plugin.xcssParams[0] = 3;
    plugin.xcssParams[1] = 1;
    plugin.xcssParams[2] = 4;
    plugin.xcssParams[3] = 2;

    m_boxes.clear();
    QVERIFY(plugin.writeProgram({&job.mark}, {&job.outer, &job.hole}));
    // The 23 dialects that can mark do so quietly; every other one leaves
    // the mark out and says so once.
    static const QList<int> marking{1, 2, 3, 17, 18, 19, 20, 21, 25, 26, 28, 29,
                                    33, 34, 36, 47, 56, 58, 59, 63, 65, 66, 70};
    QCOMPARE(m_boxes, marking.contains(dialect) ? QStringList() : QStringList{QStringLiteral("Error")});
    const QByteArray written = maskDate(dialect, readAll(plugin.fileName));

    if (qEnvironmentVariableIsSet("QUORLEX_APPROVE_EXPECTED")) {
        QFile file(expectedPath(dialect));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(written);
        return;
    }

    const QByteArray expected = readAll(expectedPath(dialect));
    QVERIFY2(!expected.isEmpty(), qPrintable(QStringLiteral("no approved program ") + expectedPath(dialect)));
    if (written == expected)
        return;
    const QList<QByteArray> got = written.split('\n');
    const QList<QByteArray> want = expected.split('\n');
    for (int i = 0; i < std::max(got.size(), want.size()); ++i) {
        if (got.value(i) != want.value(i))
            QFAIL(qPrintable(QStringLiteral("line %1: wrote \"%2\", approved \"%3\"")
                                 .arg(i + 1)
                                 .arg(QString::fromLatin1(got.value(i)), QString::fromLatin1(want.value(i)))));
    }
}

QTEST_GUILESS_MAIN(ExpectedProgramsTest)
#include "tst_expected_programs.moc"
