/*
 * Looks up a command's longer help text in a fixed table of name and text pairs, searched in order
 * with an exact, case-sensitive comparison.
 */
#include "CommandHelp.h"

#include <cstring>

namespace {

struct HelpRow {
    const char *name;
    const char *text;
};

// Rows hold only what goes beyond a command's synopsis, so a command with no row here gets null
// from commandHelp. Each text carries its own line breaks and two-space indents for option lines,
// so it prints as it stands.
const HelpRow kHelp[] = {
    {"list", "Lists the 76 dialects of the cutting-program plug-in: number, default code ratio, family code and\n"
             "name, in the language of --lang."},
    {"check", "Loads a job, hands it to the plug-in as the host does and prints the counters it reports,\n"
              "without keeping a program."},
    {"read", "Reads a program back through the plug-in and prints its moves by kind, the cut, rapid and\n"
             "marking length, the pierces and the bounding box; draws it as <base path>.svg and .png\n"
             "(default: beside the program).\n"
             "  --job <job.json>   dialect, settings, sheet and origin the program was written with\n"
             "  --dialect N        the dialect to read as (1 to 76); default the job's, else 1\n"
             "  --picture <path>   base path of the pictures"},
    {"xwrite", "Writes a program for a Messer machine family from a kerfgenx job and prints the totals."},
    {"xread", "Reads a kerfgenx program back, prints the entities by move kind and draws it."},
    {"write", "Writes the job's program and prints the cut, rapid and marking length, the pierces and the\n"
              "lines the plug-in reports.\n"
              "  --dialect N    write in dialect N (1 to 76) instead of the job's\n"
              "  --settings     open the dialect's settings dialog first (dialects 72, 74, 75)\n"
              "  --all <folder> one program per dialect, 01.nc to 76.nc"},
    {"update", "Leaves the token for the updater in shared memory and starts the updater from the\n"
               "installation's updater/ folder, as the host program does before an update."},
};

} // namespace

const char *commandHelp(const char *name)
{
    // A linear search suits a handful of rows, and the first row whose name matches wins.
    for (const HelpRow &row : kHelp) {
        if (std::strcmp(row.name, name) == 0)
            return row.text;
    }
    return nullptr;
}
