#pragma once

#include <QString>

namespace updater {

// Ends every process whose executable name contains `name` (case-sensitive),
// never the calling process itself. True when no process matched, otherwise
// whether the last one could be ended.
bool endHostProcess(const QString &name);

} // namespace updater
