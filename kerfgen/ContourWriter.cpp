// The move dispatcher and the skeleton every contour writer shares.
#include "ContourMembers.h"

#include "DialectCatalogue.h"
#include "KerfGen.h"
#include "Shx_Arc.h"
#include "Shx_Line.h"

#include <cmath>

namespace kerfgen {

void printCutStart(ProgramWriter &writer, const ContourMember &member, bool kerfRight, int argument)
{
    for (const SideText &text : member.start) {
        if (text.left.text)
            emitNumbered(writer, member.numbering, text.forSide(kerfRight), argument);
    }
}

void printMove(ProgramWriter &writer, const ContourMember &member, const LineFormat &format, const MoveNumbers &t)
{
    emitMove(writer, member.numbering, format, t);
}

void plainCut(ProgramWriter &writer, const ContourMember &member, const Shx_Entity &entity, const MoveNumbers &t,
              bool kerfRight)
{
    if (cutStartDue(writer))
        printCutStart(writer, member, kerfRight);
    printMove(writer, member, member.formats.cutFormat(entity), t);
}

void plainRapid(ProgramWriter &writer, const ContourMember &member, const MoveNumbers &t)
{
    if (writer.lastMoveKind == 2)
        emitAll(writer, member.numbering, member.end);
    printMove(writer, member, member.formats.rapid, t);
}

void ProgramWriter::writeMove(Shx_Entity *entity, Shx_Point &position, bool rapid, bool kerfRight)
{
    if (!entity || !file || entity->isOtherKind())
        return;
    if (entity->isCircle()) {
        writeFullTurn(entity, position, rapid, kerfRight);
        return;
    }

    // Join the move to the tool position; the host's entity moves with it.
    if (entity->isArc())
        entity->translate(position - entity->startPoint());
    else if (entity->isLine())
        static_cast<Shx_Line *>(entity)->start = position;
    else
        return;

    const double length = entity->length();
    if (length < 0.1 * plugin->decimals)
        return;

    const Shx_Point start = entity->startPoint();
    const Shx_Point end = entity->endPoint();
    // Carry the position exactly as the printed text takes the machine: a
    // writer that prints steps moves it by the printed step, even where the
    // dialect counts as absolute (its end point rounded on its own can differ
    // from the step by one unit, and that would add up over a program).
    const ContourMember *member = contourMember(plugin->m_machineType, plugin->ignoreCompensation);
    if (member) {
        const MoveNumbers t = moveNumbers(*this, *entity, start, end, member->numbers);
        if (rapid)
            (member->rapid ? member->rapid : plainRapid)(*this, *member, t);
        else
            (member->cut ? member->cut : plainCut)(*this, *member, *entity, t, kerfRight);
        position = t.printedEnd(member->numbers.xy == Measure::FromOrigin ? plugin->origin : start);
    } else {
        // A dialect that prints no moves still follows them as if printed.
        const Dialect *row = dialect(plugin->m_machineType);
        const bool absolute = row && row->coordinates == Coordinates::Absolute;
        const Shx_Point from = absolute ? plugin->origin : start;
        const Shx_Point d = end - from;
        position = from
                   + Shx_Point(common::PrintedNumber(d.x, plugin->codeRatio, plugin->decimals).millimetres(),
                               common::PrintedNumber(d.y, plugin->codeRatio, plugin->decimals).millimetres(), 0.0);
    }

    if (rapid) {
        plugin->m_rapidLength += length;
    } else {
        plugin->m_cutLength += length;
        if (lastMoveKind != 2)
            ++plugin->m_pierceCount;
    }
    lastMoveKind = rapid ? 1 : 2;
}

void ProgramWriter::writeFullTurn(Shx_Entity *circle, Shx_Point &position, bool rapid, bool kerfRight)
{
    // A full turn as two counter-clockwise half arcs from the point of the
    // circle facing the tool (where the entry rapid left it): every
    // controller cuts them, and a hole cut counter-clockwise keeps a
    // left-hand kerf inside the hole. The circle is joined like an arc.
    const double r = circle->radius();
    const double a = circle->centerPoint().angleTo(position);
    const Shx_Point entry = circle->centerPoint() + Shx_Point::fromPolar(r, a);
    circle->translate(position - entry);
    const Shx_Point centre = circle->centerPoint();
    Shx_Arc first(centre, r, a, a + M_PI, false);
    Shx_Arc second(centre, r, a + M_PI, a + 2.0 * M_PI, false);
    writeMove(&first, position, rapid, kerfRight);
    writeMove(&second, position, rapid, kerfRight);
}

} // namespace kerfgen
