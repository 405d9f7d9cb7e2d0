/*
 * Counts a program's entities by move kind in one pass, derives pierces from their order and, for
 * a non-empty program, takes its bounds.
 */
#include "ProgramSummary.h"

bool isCut(const Shx_Entity *entity)
{
    return entity && (entity->moveKind() == 3 || entity->moveKind() == 4);
}

ProgramSummary summarize(Shx_Container &program)
{
    ProgramSummary summary;
    const Shx_Entity *previous = nullptr;
    for (Shx_Entity *entity : program.children) {
        switch (entity->moveKind()) {
        case 1:
            ++summary.rapids;
            summary.rapidLength += entity->length();
            break;
        case 2:
            ++summary.markings;
            summary.markLength += entity->length();
            break;
        case 3:
            ++summary.firstCuts;
            summary.cutLength += entity->length();
            break;
        case 4:
            ++summary.cuts;
            summary.cutLength += entity->length();
            break;
        default:
            ++summary.others;
            break;
        }
        // Kinds rapid, 3, 4, rapid, 4 give 2 pierces, because the 4 after the 3 continues the same
        // cut. Since previous starts null, a program that opens with a cut counts one pierce.
        if (isCut(entity) && !isCut(previous))
            ++summary.pierces;
        previous = entity;
    }
    // An empty program keeps hasBounds false and an empty rect.
    if (!program.isEmpty()) {
        program.updateBounds();
        summary.hasBounds = true;
        summary.bounds = QRectF(QPointF(program.boundsMin.x, program.boundsMin.y),
                                QPointF(program.boundsMax.x, program.boundsMax.y));
    }
    return summary;
}
