#include "FamilyPrograms.h"

namespace {

struct FamilyRow {
    int family;
    FamilyProgram write;
};

const FamilyRow kFamilies[] = {
    {1, writePlasmaProgram},
    {3, writeFlameProgram},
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
