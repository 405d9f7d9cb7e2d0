/*
 * Picks a cutting feed from the host's table of speeds by thickness.
 */
#include "SpeedTable.h"

#include <QList>
#include <QMap>
#include <QVariant>

namespace kerfgenx {

double cuttingFeed(double fallback, double thickness, const void *table)
{
    if (!table)
        return fallback;
    const QVariant thicknessKey(QStringLiteral("thickness"));
    const QVariant speedKey(QStringLiteral("speed"));
    double feed = fallback;
    // The pointer is taken to point at the row list that SpeedTable.h describes.
    for (const QMap<QVariant, QVariant> &row : *static_cast<const QList<QMap<QVariant, QVariant>> *>(table)) {
        bool isNumber = false;
        // Compared as numbers: as texts "10" would sort below "6".
        const double rowThickness = row.value(thicknessKey).toString().toDouble(&isNumber);
        if (!isNumber)
            continue;
        // Rows ascend, so the first thicker row ends the search. With rows 6, 10 and 15 and
        // thickness 12, the search stops at 15 and gives the speed of 10.
        if (rowThickness > thickness)
            break;
        const double speed = row.value(speedKey).toString().toDouble(&isNumber);
        if (isNumber)
            feed = speed;
    }
    return feed;
}

} // namespace kerfgenx
