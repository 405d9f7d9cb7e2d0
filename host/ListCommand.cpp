/*
 * Prints a table of the kerfgen plug-in's dialects, one row for each dialect, giving its number,
 * default code ratio, family and name.
 */
#include "HostCommands.h"

#include "QL_GcodeInterface.h"

// Lists the dialects with their default scale and family code.
int listCommand(const QStringList &)
{
    QL_GcodeInterface *plugin = loadKerfGen();
    if (!plugin)
        return 1;
    const QStringList names = plugin->machineTypeNames();
    out() << QStringLiteral("%1  %2  %3  %4\n").arg(QStringLiteral("no."), 3).arg(QStringLiteral("ratio"), 5)
                 .arg(QStringLiteral("family")).arg(QStringLiteral("name"));
    // Dialect numbers start at 1, so the name of a dialect sits at index type - 1 in the list of
    // names.
    for (int type = 1; type <= names.size(); ++type) {
        out() << QStringLiteral("%1  %2  %3  %4\n")
                     .arg(type, 3)
                     .arg(plugin->defaultCodeRatio(type), 5)
                     .arg(plugin->machineFamily(type), 6)
                     .arg(names.at(type - 1));
    }
    out().flush();
    return 0;
}
