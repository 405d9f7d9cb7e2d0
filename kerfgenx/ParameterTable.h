#pragma once

#include <QVariant>

class KerfGenX;

namespace kerfgenx {

// The integer-keyed parameters the host sets and reads. Unknown ids, and
// ids that only go one way, are ignored / answer an invalid QVariant.
void storeParameter(KerfGenX &plugin, int id, const QVariant &value);
QVariant readParameter(const KerfGenX &plugin, int id);

} // namespace kerfgenx
