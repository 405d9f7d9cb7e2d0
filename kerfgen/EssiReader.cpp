#include "ProgramReader.h"

#include "KerfGen.h"
#include "ReaderText.h"
#include "Shx_Arc.h"
#include "Shx_Circle.h"
#include "Shx_Line.h"

#include <algorithm>
#include <cmath>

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
bool isBlank(int c)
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

// Reads the next whitespace-separated token into buffer (at most
// kTokenLimit characters). A longer token is consumed and reported as
// too long. False at end of file or on a read error.
bool readToken(std::FILE *file, char (&buffer)[kTokenLimit + 1], bool &tooLong)
{
    int c = getc_unlocked(file);
    while (isBlank(c))
        c = getc_unlocked(file);
    if (c == EOF)
        return false;
    int length = 0;
    tooLong = false;
    for (; c != EOF && !isBlank(c); c = getc_unlocked(file)) {
        if (length < kTokenLimit)
            buffer[length++] = static_cast<char>(c);
        else
            tooLong = true;
    }
    buffer[length] = '\0';
    return true;
}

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
        const size_t next = std::min(token.find_first_of("+-", at + 1), token.size());
        const double magnitude = leadingNumber(token.substr(at + 1, next - at - 1));
        value = (token[at] == '-' ? -magnitude : magnitude) / ratio;
        at = next;
    }
    token.remove_prefix(at);
    return Shx_Point(values[0], values[1], 0.0);
}

Shx_Container *ProgramReader::readEssiProgram(const QString &path, int m)
{
    ReaderFile file(path, "r");
    if (!file)
        return nullptr;
    const Shx_Point markShift(plugin->markOffset.x, plugin->markOffset.y, 0.0);
    const bool secondToolMarks = plugin->m_machineType == 3;
    position = readerOrigin;
    EssiState state;
    if (m > 0) {
        position += markShift;
        state.offsetActive = true;
    }
    auto *container = new Shx_Container;

    char buffer[kTokenLimit + 1];
    bool tooLong = false;
    for (int i = 0; readToken(file.get(), buffer, tooLong); ++i) {
        if (tooLong)
            continue;
        std::string_view token(buffer);
        if (const EssiCode *code = essiCode(token)) {
            code->apply(state);
            continue;
        }
        if (token.substr(0, 2) == "41") {
            state.pierceMark = true;
            continue;
        }
        const auto signs = std::count_if(token.begin(), token.end(), isSign);
        if (signs == 2) {
            // The second tool's section ends with the marking: its first move
            // past the end starts from the cutting tool.
            if (state.offsetActive && m < i && secondToolMarks) {
                position -= markShift;
                state.offsetActive = false;
            }
            const Shx_Point end = position + parseEssiPair(token);
            auto *line = new Shx_Line(position, end);
            line->setMoveKind(moveKind(state));
            container->children.append(line);
            position = end;
            // Elsewhere the end found is the last mark's opening code: its
            // strokes are still the marking tool's, and the rapid that
            // closes the pass is the last move made with its offset.
            if (state.offsetActive && m < i && line->moveKind() == 1) {
                position -= markShift;
                state.offsetActive = false;
            }
        } else if (signs == 5) {
            const Shx_Point end = position + parseEssiPair(token);
            const Shx_Point centre = position + parseEssiPair(token);
            const double radius = centre.distanceTo(position);
            Shx_Entity *entity;
            if (end.distanceTo(position) <= 1e-10) {
                entity = new Shx_Circle(centre, radius);
            } else {
                if (token != "+" && token != "-")
                    continue;
                const Shx_Point from = position - centre;
                const Shx_Point to = end - centre;
                auto *arc = new Shx_Arc(centre, radius, std::atan2(from.y, from.x), std::atan2(to.y, to.x),
                                        token == "-");
                // The machine goes to the printed end, which rounding may have
                // put a hair off the circle: following the arc's own end
                // instead would let every such arc add to a drift.
                position = end;
                entity = arc;
            }
            entity->setMoveKind(moveKind(state));
            container->children.append(entity);
        }
    }
    return container;
}
