/*
 * Maps a machine family number to its program writer by searching a fixed four-row table; any
 * other number yields null.
 */
#include "FamilyPrograms.h"

namespace kerfgenx {

namespace {

struct FamilyRow {
    int family;
    FamilyProgram write;
};

const FamilyRow kFamilies[] = {
    {1, writePlasmaProgram},
    {2, writeEngraveDrillProgram},
    {3, writeFlameProgram},
    {4, writeStripProgram},
};

} // namespace

FamilyProgram familyProgram(int family)
{
    for (const FamilyRow &row : kFamilies) {
        if (row.family == family)
            return row.write;
    }
    return nullptr;
}

} // namespace kerfgenx
