#include "ProgramReader.h"

#include "KerfGen.h"
#include "MarkingEnd.h"
#include "ProgramText.h"
#include "ReaderText.h"
#include "Shx_Arc.h"
#include "Shx_Circle.h"
#include "Shx_Line.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

namespace kerfgen {

namespace {

enum class Move { Rapid, Line, Clockwise, CounterClockwise };

// Move codes in the order they are tried; the first one a line carries wins.
struct MoveCode {
    const char *code; // "G" and one or two digits
    Move move;
};
const MoveCode kMoveCodes[] = {
    {"G00", Move::Rapid},
    {"G0", Move::Rapid},
    {"G01", Move::Line},
    {"G1", Move::Line},
    {"G02", Move::Clockwise},
    {"G2", Move::Clockwise},
    {"G03", Move::CounterClockwise},
    {"G3", Move::CounterClockwise},
};

// The codes that switch the marking tool on and off, one row per dialect
// that does not use the usual M09 and M10; null codes never switch.
struct MarkingCodes {
    int dialect;
    const char *on;
    const char *off;
    bool offEndsMoveLine; // the off code closes the last marking move's own line
};
const MarkingCodes kMarkingCodes[] = {
    {34, "M08", "M07", false},
    {47, "M31", "M32", false},
    {49, nullptr, nullptr, false},
    {58, "M11B2", "M13", false},
    {59, "M77", "M79", false},
    {61, nullptr, nullptr, false},
    {62, nullptr, nullptr, false},
    {65, "G10S2", "M05", true},
    {66, "M198", "M199", false},
    {70, "P40", "P41", false},
};
// Every other dialect, and a reader whose dialect was never set.
const MarkingCodes kUsualMarkingCodes = {-1, "M09", "M10", false};

const MarkingCodes &markingCodes(int type)
{
    for (const MarkingCodes &row : kMarkingCodes) {
        if (row.dialect == type)
            return row;
    }
    return kUsualMarkingCodes;
}

// Where the off code ends a move's own line, the marking stops after that move.
void endMarkingOnMoveLine(const char *line, const MarkingCodes &codes, bool &marking)
{
    if (codes.offEndsMoveLine && std::strstr(line, codes.off))
        marking = false;
}

bool contains(const char *line, const char *code)
{
    return code && std::strstr(line, code);
}

constexpr int kMoveCodeCount = int(std::size(kMoveCodes));
constexpr std::size_t kLineLimit = 79; // the longest line read whole; longer ones come in pieces

// What one look over a line finds: the first occurrence of every move code
// and of every coordinate letter.
struct LineWords {
    const char *code[kMoveCodeCount] = {};
    const char *u = nullptr, *x = nullptr, *v = nullptr, *y = nullptr, *i = nullptr, *j = nullptr;

    explicit LineWords(const char *line)
    {
        for (const char *at = line; *at; ++at) {
            switch (*at) {
            case 'G':
                noteCodes(at);
                break;
            case 'U': note(u, at); break;
            case 'X': note(x, at); break;
            case 'V': note(v, at); break;
            case 'Y': note(y, at); break;
            case 'I': note(i, at); break;
            case 'J': note(j, at); break;
            default:
                break;
            }
        }
    }

    static void note(const char *&first, const char *at)
    {
        if (!first)
            first = at;
    }

    // Every code starts with the "G" at `at`; a character compared equal to
    // a code's is no NUL, so the next one may be read.
    void noteCodes(const char *at)
    {
        for (int k = 0; k < kMoveCodeCount; ++k) {
            const char *c = kMoveCodes[k].code;
            if (!code[k] && at[1] == c[1] && (c[2] == '\0' || at[2] == c[2]))
                code[k] = at;
        }
    }

    // A line carries a code when the character after the code's first
    // occurrence is there and is no digit, so that "G1" is not found in
    // "G10"; and it moves only when it names a coordinate.
    bool carriesMove(Move &move) const
    {
        if (!u && !x && !v && !y)
            return false;
        for (int k = 0; k < kMoveCodeCount; ++k) {
            if (!code[k])
                continue;
            const char next = code[k][std::strlen(kMoveCodes[k].code)];
            if (next != '\0' && (next < '0' || next > '9')) {
                move = kMoveCodes[k].move;
                return true;
            }
        }
        return false;
    }
};

// The number right after a letter: the longest run of "+", "-", "." and
// digits, read as a decimal. The reading stops where the run does, so the
// rest of the line may be handed over whole.
double numberAfter(const char *letter, const char *lineEnd)
{
    return leadingNumber(std::string_view(letter + 1, lineEnd - letter - 1));
}

bool hasNumberAfter(const char *letter)
{
    const char c = letter[1];
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// X from "U" when a number follows the first "U", else from "X" (Y likewise
// from "V", else "Y"); 0 when missing.
double coordinate(const char *preferred, const char *usual, const char *lineEnd)
{
    if (preferred && hasNumberAfter(preferred))
        return numberAfter(preferred, lineEnd);
    return usual ? numberAfter(usual, lineEnd) : 0.0;
}

struct EiaState {
    Shx_Point position;
    bool marking = false;
    bool pierceMark = false;
    bool offsetActive = false; // the marking tool's offset is still in position
};

// One read of a G-code program, line by line.
class EiaRead {
public:
    EiaRead(ProgramReader &reader, ProgramText &text, const ProgramScan *scan, int m)
        : m_reader(reader)
        , m_text(text)
        , m_end(m, scan)
        , m_codes(markingCodes(reader.plugin->m_machineType))
        , m_scale(reader.coordinateScale())
        , m_markShift(reader.plugin->markOffset.x, reader.plugin->markOffset.y, 0.0)
        , m_container(new Shx_Container)
    {
    }

    Shx_Container *read()
    {
        start();
        char line[kLineLimit + 1];
        for (int i = 0;; ++i) {
            const int64_t at = m_text.offset();
            const std::string_view piece = m_text.nextPiece(kLineLimit);
            if (const ReadPoint<EiaState> *back = m_end.overturned()) {
                i = goBack(*back) - 1;
                continue;
            }
            if (piece.empty())
                break;
            std::memcpy(line, piece.data(), piece.size());
            line[piece.size()] = '\0';
            readLine(line, line + piece.size(), i, at);
        }
        m_reader.position = m_state.position;
        return m_container.release();
    }

private:
    void start()
    {
        m_state = EiaState{};
        m_state.position = m_reader.readerOrigin;
        if (m_end.shiftedAtStart(m_state)) {
            m_state.position += m_markShift;
            m_state.offsetActive = true;
        }
    }

    // Back to a point before a decision a later marking end overturned.
    int goBack(const ReadPoint<EiaState> &back)
    {
        auto &children = m_container->children;
        while (children.size() > back.entities)
            delete children.takeLast();
        m_text.seek(back.offset);
        if (back.atStart)
            start();
        else
            m_state = back.state;
        return back.counter;
    }

    void readLine(const char *line, const char *lineEnd, int i, int64_t at)
    {
        EiaState &s = m_state;
        const LineWords words(line);
        Move move;
        if (!words.carriesMove(move)) {
            s.pierceMark = std::strstr(line, "G04") != nullptr;
            if (!s.pierceMark) {
                if (contains(line, m_codes.on))
                    s.marking = true;
                if (contains(line, m_codes.off))
                    s.marking = false;
            }
            return;
        }

        // The first rapid past the marking end starts where the cutting tool
        // stands: take the marking tool's offset away before it is built.
        if (move == Move::Rapid && s.offsetActive && m_end.passed(i, at, m_container->children.size(), s)) {
            s.position -= m_markShift;
            s.offsetActive = false;
        }
        const Shx_Point base = m_reader.incrementalXY ? s.position : m_reader.readerOrigin;
        const Shx_Point end = base + Shx_Point(coordinate(words.u, words.x, lineEnd) / m_scale,
                                               coordinate(words.v, words.y, lineEnd) / m_scale, 0.0);
        Shx_Entity *entity;
        if (move == Move::Rapid || move == Move::Line) {
            entity = new Shx_Line(s.position, end);
            s.position = end;
        } else {
            Shx_Point offset((words.i ? numberAfter(words.i, lineEnd) : 0.0) / m_scale,
                             (words.j ? numberAfter(words.j, lineEnd) : 0.0) / m_scale, 0.0);
            if (m_reader.negateIJ)
                offset = -offset;
            const Shx_Point centre = offset + (m_reader.centreFromCurrent ? s.position : m_reader.readerOrigin);
            const double radius = centre.distanceTo(s.position);
            if (end.distanceTo(s.position) <= 1e-10) {
                entity = new Shx_Circle(centre, radius);
            } else {
                entity = new Shx_Arc(centre, radius, centre.angleTo(s.position), centre.angleTo(end),
                                     move == Move::Clockwise);
                // The machine goes to the printed end, which rounding may have
                // put a hair off the circle: following the arc's own end
                // instead would let every such arc add to a drift.
                s.position = end;
            }
        }
        if (move == Move::Rapid) {
            entity->setMoveKind(1);
        } else if (s.marking) {
            entity->setMoveKind(2);
        } else if (s.pierceMark) {
            entity->setMoveKind(3);
            s.pierceMark = false;
        } else {
            entity->setMoveKind(4);
        }
        m_container->children.append(entity);
        endMarkingOnMoveLine(line, m_codes, s.marking);
    }

    ProgramReader &m_reader;
    ProgramText &m_text;
    MarkingEnd<EiaState> m_end;
    const MarkingCodes &m_codes;
    const double m_scale;
    const Shx_Point m_markShift;
    std::unique_ptr<Shx_Container> m_container;
    EiaState m_state;
};

} // namespace

Shx_Container *ProgramReader::readEiaProgram(const QString &path, int m)
{
    ProgramText text(path);
    if (!text)
        return nullptr;
    return readEia(text, nullptr, m);
}

Shx_Container *ProgramReader::readEia(ProgramText &text, const ProgramScan *scan, int m)
{
    return EiaRead(*this, text, scan, m).read();
}

} // namespace kerfgen
