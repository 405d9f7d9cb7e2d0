#pragma once

namespace kerfgenx {

// The host's table of cutting speeds by plate thickness, parked in the
// plug-in as hostData: a QList<QMap<QVariant, QVariant>>, rows in ascending
// thickness, each with the texts "thickness" and "speed".

// The feed for a plate: `fallback` unless the table has a row at or below
// the thickness, in which case the speed of the last such row (as given).
// Rows without a thickness or speed that reads as a number are passed over.
double cuttingFeed(double fallback, double thickness, const void *table);

} // namespace kerfgenx
