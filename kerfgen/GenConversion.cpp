#include "ProgramReader.h"

#include "KerfGen.h"
#include "ReaderText.h"
#include "UserMessage.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace kerfgen {

namespace {

// The state of one conversion of a ".gen" nesting file into incremental
// G-code: the previous absolute point, the last coordinate texts, the arc
// settings in force, the lead-in moves waiting for their contour's
// compensation side, and the section flags.
struct GenConverter {
    explicit GenConverter(QSaveFile &file) : out(file) {}

    QSaveFile &out;
    double sx = 0.0;
    double prevX = 0.0;
    double prevY = 0.0;
    QByteArray xText, yText, iText, jText;
    double radius = 0.0;
    double amp = 0.0;
    QByteArray hookBuffer;
    bool firstPending = true;
    bool m11Pending = true;
    bool m12Pending = true;
    bool markingSeen = false;
    bool outer = false;
    bool hole = false;
    bool idle = false;
    bool marking = false;
    bool burning = false;
    bool startHook = false;
    bool endHook = false;

    // A failed write is remembered by the file and refuses its commit.
    void write(const QByteArray &text) { out.write(text); }

    // Incremental coordinate text " X12.5" of an absolute value.
    static QByteArray delta(const char *word, double value, double previous)
    {
        return word + QByteArray::number(value - previous, 'f', 1);
    }

    // The contour's compensation side is known now: write it, then the
    // lead-in moves that were held back for it.
    void direction(const char *outerSide, const char *holeSide)
    {
        if (firstPending || startHook || endHook)
            return;
        if (!outer && !hole)
            return;
        write(outer ? outerSide : holeSide);
        write("M07\n");
        write(hookBuffer);
        hookBuffer.clear();
    }

    // The move that a "V=" line completes.
    void move()
    {
        const bool straight = radius <= 0.0;
        const QByteArray text = straight
            ? "G01" + xText + yText
            : (amp > 0.0 ? "G03" : "G02") + xText + yText + iText + jText;
        if (startHook) {
            if (straight || marking || burning)
                hookBuffer += text + '\n';
        } else if (straight && idle) {
            // One rapid per idle section.
            write("G00" + xText + yText + '\n');
            idle = false;
        } else if (marking || burning) {
            write(text + '\n');
        }
        // A move outside every section and every lead-in is no part of the
        // cutting program: nothing is written for it.
    }
};

// One recognised key: where it must stand, and what it does with the number
// after it.
struct GenRule {
    const char *key;
    bool atStart;
    void (*apply)(GenConverter &c, double value);
};

void ignored(GenConverter &, double) {}

const GenRule kGenRules[] = {
    {"RAW_LENGTH=", false, ignored},
    {"RAW_WIDTH=", false, ignored},
    {"RAW_THICKNESS=", false, ignored},
    {"TOTAL_IDLE=", false, ignored},
    {"TOTAL_MARKING=", false, ignored},
    {"TOTAL_BURNING=", false, ignored},
    {"NO_OF_PARTS=", false, ignored},
    {"NO_OF_BURNING_STARTS=", false, ignored},
    {"PART_AREA=", false, ignored},
    {"STARTING_POS_X=", false, [](GenConverter &c, double v) { c.sx = v; }},
    {"STARTING_POS_Y=", false, [](GenConverter &c, double v) {
         c.prevY = v;
         c.prevX = c.sx;
     }},
    {"MARKING_DATA", true, [](GenConverter &c, double) {
         if (c.m11Pending) {
             c.write("M11\n");
             c.m11Pending = false;
         }
         c.marking = true;
         c.markingSeen = true;
     }},
    {"BURNING_DATA", true, [](GenConverter &c, double) {
         if (c.m12Pending && c.markingSeen) {
             c.write("M12\n");
             c.m12Pending = false;
         }
         c.burning = true;
         c.endHook = false;
     }},
    {"END_OF_MARKING_DATA", false, [](GenConverter &c, double) {
         c.write("M10\n");
         c.marking = false;
     }},
    {"END_OF_BURNING_DATA", false, [](GenConverter &c, double) {
         if (c.endHook)
             c.write("M08\nG40\n");
         c.burning = false;
     }},
    {"END_OF_IDLE_DATA", false, [](GenConverter &c, double) { c.idle = false; }},
    {"IDLE_DATA", true, [](GenConverter &c, double) { c.idle = true; }},
    {"DIRECTION=1", true, [](GenConverter &c, double) { c.direction("G41\n", "G42\n"); }},
    {"DIRECTION=0", true, [](GenConverter &c, double) { c.direction("G42\n", "G41\n"); }},
    {"SHAPE=OUTER_CONTOUR", true, [](GenConverter &c, double) {
         c.outer = true;
         c.hole = false;
         c.startHook = false;
     }},
    {"SHAPE=HOLE", true, [](GenConverter &c, double) {
         c.hole = true;
         c.outer = false;
         c.startHook = false;
     }},
    {"SHAPE=START_HOOK", false, [](GenConverter &c, double) {
         c.startHook = true;
         c.burning = true;
         c.endHook = false;
     }},
    {"SHAPE=END_HOOK", false, [](GenConverter &c, double) {
         c.burning = true;
         c.endHook = true;
     }},
    {"START_U=", true, [](GenConverter &c, double v) {
         c.xText = GenConverter::delta(" X", v, c.prevX);
         c.prevX = v;
     }},
    {"START_V=", true, [](GenConverter &c, double v) {
         c.yText = GenConverter::delta(" Y", v, c.prevY);
         c.prevY = v;
         if (c.firstPending) {
             c.write("G00" + c.xText + c.yText + '\n');
             c.firstPending = false;
         }
         if (c.marking)
             c.write("M09\n");
     }},
    {"RADIUS=", false, [](GenConverter &c, double v) { c.radius = v; }},
    {"AMP_U=", false, ignored},
    {"AMP_V=", false, ignored},
    {"AMP=", false, [](GenConverter &c, double v) { c.amp = v; }},
    {"ORIGIN_U=", true, [](GenConverter &c, double v) { c.iText = GenConverter::delta(" I", v, c.prevX); }},
    {"ORIGIN_V=", true, [](GenConverter &c, double v) { c.jText = GenConverter::delta(" J", v, c.prevY); }},
    {"U=", true, [](GenConverter &c, double v) {
         c.xText = GenConverter::delta(" X", v, c.prevX);
         c.prevX = v;
     }},
    {"V=", true, [](GenConverter &c, double v) {
         c.yText = GenConverter::delta(" Y", v, c.prevY);
         c.prevY = v;
         c.move();
     }},
};

// The number after a key; blanks before it are allowed.
double valueAfter(const char *text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    return leadingNumber(text);
}

void convertLine(GenConverter &converter, const char *line)
{
    for (const GenRule &rule : kGenRules) {
        const char *at = std::strstr(line, rule.key);
        if (!at || (rule.atStart && at != line))
            continue;
        rule.apply(converter, valueAfter(at + std::strlen(rule.key)));
        return;
    }
}

// The input path up to its last ".gen" (else its last ".GEN"), then "." and
// the backend; empty when the path holds neither.
QString convertedPath(const QString &path, const QString &backend)
{
    int stem = path.lastIndexOf(QLatin1String(".gen"));
    if (stem < 0)
        stem = path.lastIndexOf(QLatin1String(".GEN"));
    if (stem < 0)
        return QString();
    return path.left(stem) + QLatin1Char('.') + backend;
}

// True when both paths name one file, whatever the names: the same path, a
// symbolic link or a hard link. An output that does not exist yet is none.
bool sameFile(const QString &input, const QString &output)
{
    std::error_code error;
    return std::filesystem::equivalent(QFile::encodeName(input).constData(), QFile::encodeName(output).constData(),
                                       error);
}

} // namespace

Shx_Container *ProgramReader::convertGenProgram(const QString &path)
{
    const QString outPath = convertedPath(path, plugin->backend);
    if (outPath.isEmpty()) {
        common::UserMessage::show(common::UserMessage::Icon::Warning, QObject::tr("File Error"),
                                  QObject::tr("Please Open File With Name as *.gen"));
        return nullptr;
    }
    // With the backend "gen", or an output that is a link to the input, the
    // conversion would replace the nesting file it reads.
    if (sameFile(path, outPath))
        return nullptr;
    {
        ReaderFile in(path, "r");
        if (!in)
            return nullptr;
        // Written aside and renamed over the old output only when complete:
        // a full disk leaves the previous converted program as it was.
        QSaveFile out(outPath);
        if (!out.open(QIODevice::WriteOnly))
            return nullptr;

        GenConverter converter(out);
        converter.write("G92 X0 Y0\nG21\nG91\n");
        char line[80];
        while (in.readLine(line, sizeof line))
            convertLine(converter, line);
        converter.write("M02\n");
        if (!out.commit())
            return nullptr;
    }
    return readProgramFile(outPath, Shx_Point(false));
}

} // namespace kerfgen
