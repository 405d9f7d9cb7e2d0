#include "ProgramReader.h"

#include "DialectCatalogue.h"
#include "KerfGen.h"
#include "MarkingEnd.h"
#include "ProgramText.h"
#include "ReaderText.h"
#include "Shx_Arc.h"
#include "Shx_Circle.h"
#include "Shx_Line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace kerfgen {

namespace {

// Longest token a real ESSI program holds; anything longer is no ESSI word
// and is skipped whole rather than read in pieces.
constexpr int kTokenLimit = 55;

struct EssiState {
    bool rapid = true;
    bool markingSection = false;
    bool marking = false;
    bool pierceMark = false;
    bool offsetActive = false;
};

// The function codes the reader understands, one row per code.
struct EssiCode {
    std::string_view token;
    void (*apply)(EssiState &state);
};
const EssiCode kEssiCodes[] = {
    {"5", [](EssiState &s) { s.rapid = true; }},
    {"6", [](EssiState &s) { s.rapid = false; }},
    {"7", [](EssiState &s) {
         if (s.markingSection)
             s.marking = true;
         else
             s.rapid = false;
     }},
    {"8", [](EssiState &s) {
         // Only the second tool's marking section knows "8".
         if (s.markingSection) {
             s.marking = false;
             s.offsetActive = true;
         }
     }},
    {"9", [](EssiState &s) { s.marking = true; }},
    {"110", [](EssiState &s) { s.marking = true; }},
    {"10", [](EssiState &s) { s.marking = false; }},
    {"111", [](EssiState &s) { s.marking = false; }},
    {"ZPMCHF", [](EssiState &s) { s.marking = s.markingSection = true; }},
    {"ZPMCESSI", [](EssiState &s) { s.marking = s.markingSection = false; }},
};

const EssiCode *essiCode(std::string_view token)
{
    for (const EssiCode &row : kEssiCodes) {
        if (row.token == token)
            return &row;
    }
    return nullptr;
}

// The blanks of the C locale, whatever locale the host has set.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isSign(char c)
{
    return c == '+' || c == '-';
}

int moveKind(EssiState &state)
{
    if (state.rapid)
        return 1;
    if (state.marking)
        return 2;
    if (state.pierceMark) {
        state.pierceMark = false;
        return 3;
    }
    return 4;
}

// A dialect that marks with a second tool closes its marking section with
// the marking itself (the catalogue's marking column says which).
bool marksWithSecondTool(int type)
{
    const Dialect *row = dialect(type);
    return row && row->marking == Marking::EssiSecondTool;
}

struct EssiReadState {
    Shx_Point position;
    EssiState codes;
};

// One whitespace-separated token of the file, as a reader of C strings sees
// it (up to a NUL); a token longer than the limit is passed over whole.
struct Token {
    int64_t offset = 0;
    std::string_view text;
    bool tooLong = false;
};

// Passes blanks, then takes the token after them. False at the end of the
// file (or on a read error).
bool nextToken(ProgramText &file, Token &token)
{
    for (;;) {
        if (!file.fill(1))
            return false;
        const char *at = file.begin();
        while (at != file.end() && isBlank(*at))
            ++at;
        file.consume(at);
        if (at != file.end())
            break;
    }
    // One byte past the limit tells a token that is too long.
    file.fill(kTokenLimit + 1);
    token.offset = file.offset();
    const char *start = file.begin();
    const char *stop = std::min(file.end(), start + kTokenLimit + 1);
    const char *at = start;
    while (at != stop && !isBlank(*at))
        ++at;
    if (at - start <= kTokenLimit) {
        file.consume(at);
        const void *nul = std::memchr(start, '\0', at - start);
        token.text = std::string_view(start, nul ? static_cast<const char *>(nul) - start : at - start);
        token.tooLong = false;
        return true;
    }
    // Longer than any ESSI word: pass over the rest of it.
    token.tooLong = true;
    for (;;) {
        const char *p = file.begin();
        while (p != file.end() && !isBlank(*p))
            ++p;
        file.consume(p);
        if (p != file.end() || !file.fill(1))
            return true;
    }
}

// One read of an ESSI program, token by token.
class EssiRead {
public:
    EssiRead(ProgramReader &reader, ProgramText &text, const ProgramScan *scan, int m)
        : m_reader(reader)
        , m_text(text)
        , m_scan(scan)
        , m_end(m, scan)
        , m_markShift(reader.plugin->markOffset.x, reader.plugin->markOffset.y, 0.0)
        , m_secondToolMarks(marksWithSecondTool(reader.plugin->m_machineType))
        , m_container(new Shx_Container)
    {
    }

    // Null when the scan finds, part way, that the file is no ESSI code.
    Shx_Container *read()
    {
        start();
        Token token;
        for (int i = 0;; ++i) {
            const bool more = nextToken(m_text, token);
            if (m_scan && m_scan->kind() != ProgramScan::Kind::Unknown)
                return nullptr;
            if (const ReadPoint<EssiReadState> *back = m_end.overturned()) {
                i = goBack(*back) - 1;
                continue;
            }
            if (!more)
                break;
            if (!token.tooLong)
                readToken(token.text, i, token.offset);
        }
        m_reader.position = m_state.position;
        return m_container.release();
    }

private:
    void start()
    {
        m_state = EssiReadState{};
        m_state.position = m_reader.readerOrigin;
        if (m_end.shiftedAtStart(m_state)) {
            m_state.position += m_markShift;
            m_state.codes.offsetActive = true;
        }
    }

    // Back to a point before a decision a later marking end overturned.
    int goBack(const ReadPoint<EssiReadState> &back)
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

    void readToken(std::string_view token, int i, int64_t at)
    {
        EssiReadState &s = m_state;
        if (token.empty() || !isSign(token.front())) {
            if (const EssiCode *code = essiCode(token)) {
                code->apply(s.codes);
                return;
            }
            if (token.substr(0, 2) == "41") {
                s.codes.pierceMark = true;
                return;
            }
        }
        const auto signs = std::count_if(token.begin(), token.end(), isSign);
        if (signs == 2) {
            // The second tool's section ends with the marking: its first move
            // past the end starts from the cutting tool. Elsewhere the end
            // found is the last mark's opening code: its strokes are still the
            // marking tool's, and the rapid that closes the pass is the last
            // move made with its offset.
            const bool past = s.codes.offsetActive && (m_secondToolMarks || s.codes.rapid)
                && m_end.passed(i, at, m_container->children.size(), s);
            if (past && m_secondToolMarks) {
                s.position -= m_markShift;
                s.codes.offsetActive = false;
            }
            const Shx_Point end = s.position + m_reader.parseEssiPair(token);
            auto *line = new Shx_Line(s.position, end);
            line->setMoveKind(moveKind(s.codes));
            m_container->children.append(line);
            s.position = end;
            if (past && !m_secondToolMarks) {
                s.position -= m_markShift;
                s.codes.offsetActive = false;
            }
        } else if (signs == 5) {
            const Shx_Point end = s.position + m_reader.parseEssiPair(token);
            const Shx_Point centre = s.position + m_reader.parseEssiPair(token);
            const double radius = centre.distanceTo(s.position);
            Shx_Entity *entity;
            if (end.distanceTo(s.position) <= 1e-10) {
                entity = new Shx_Circle(centre, radius);
            } else {
                if (token != "+" && token != "-")
                    return;
                const Shx_Point from = s.position - centre;
                const Shx_Point to = end - centre;
                entity = new Shx_Arc(centre, radius, std::atan2(from.y, from.x), std::atan2(to.y, to.x), token == "-");
                // The machine goes to the printed end, which rounding may have
                // put a hair off the circle: following the arc's own end
                // instead would let every such arc add to a drift.
                s.position = end;
            }
            entity->setMoveKind(moveKind(s.codes));
            m_container->children.append(entity);
        }
    }

    ProgramReader &m_reader;
    ProgramText &m_text;
    const ProgramScan *m_scan;
    MarkingEnd<EssiReadState> m_end;
    const Shx_Point m_markShift;
    const bool m_secondToolMarks;
    std::unique_ptr<Shx_Container> m_container;
    EssiReadState m_state;
};

} // namespace

Shx_Point ProgramReader::parseEssiPair(std::string_view &token)
{
    if (token.empty() || !isSign(token.front()))
        return Shx_Point(0.0, 0.0, 0.0);
    // A ratio that did not convert (not a number) is no more usable than
    // one below 1.
    if (!(plugin->codeRatio >= 1.0))
        plugin->codeRatio = 10.0;
    const double ratio = plugin->codeRatio;

    // Each number runs from after its sign to the next sign or the end; the
    // sign goes with it.
    double values[2] = {0.0, 0.0};
    size_t at = 0;
    for (double &value : values) {
        if (at >= token.size())
            break;
        size_t next = at + 1;
        while (next < token.size() && !isSign(token[next]))
            ++next;
        const double magnitude = leadingNumber(token.substr(at + 1, next - at - 1));
        value = (token[at] == '-' ? -magnitude : magnitude) / ratio;
        at = next;
    }
    token.remove_prefix(at);
    return Shx_Point(values[0], values[1], 0.0);
}

Shx_Container *ProgramReader::readEssiProgram(const QString &path, int m)
{
    ProgramText text(path);
    if (!text)
        return nullptr;
    return readEssi(text, nullptr, m);
}

Shx_Container *ProgramReader::readEssi(ProgramText &text, const ProgramScan *scan, int m)
{
    return EssiRead(*this, text, scan, m).read();
}

} // namespace kerfgen
