/*
 * Loads the plasma process table from an XML file once and answers thickness-dependent parameters
 * from it. loadThicknessConfig fills only an empty node, and only from a file that opens and
 * parses without error. thicknessParameter therefore sees either a complete table or none; with
 * none it returns an invalid value.
 */
#include "ThicknessLookup.h"

#include "TextFile.h"

#include <QXmlStreamReader>

namespace common {

namespace {

const QString kConfiguredDialect = QStringLiteral("75");

// A file cut short (an interrupted copy) would otherwise leave a partial
// table whose answers look valid but come from the wrong entries.
bool isWellFormed(const QString &text)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

} // namespace

void loadThicknessConfig(XMLNode &config, const QString &path)
{
    // A node with a name is already loaded and is not read again.
    if (!config.name().isEmpty())
        return;
    const QString text = readTextFile(path);
    // The text is parsed twice: first only as a check, so a malformed file leaves config
    // untouched.
    if (text.isNull() || !isWellFormed(text))
        return;
    XMLNode loaded;
    loaded.loadFromString(text);
    config.attributes = loaded.attributes;
    config.m_name = loaded.m_name;
    config.m_value = loaded.m_value;
    config.childNodes = loaded.childNodes;
}

QVariant thicknessParameter(XMLNode &config, int dialect, const QString &name, double thickness,
                            bool interpolate)
{
    QVariant result;
    if (config.name() != QLatin1String("GCodeType"))
        return result;
    const QString dialectText = QString::number(dialect);
    for (const auto &machine : config.childNodes) {
        const QString id = machine->attribute(QStringLiteral("id")).toString();
        // Only a machine whose id equals both the dialect asked for and the configured one is
        // searched; any other dialect gets an invalid result.
        if (id != dialectText || id != kConfiguredDialect)
            continue;
        for (const auto &list : machine->childNodes) {
            if (list->name() != QLatin1String("ThicknessList"))
                continue;
            bool found = false;
            double lower = -1.0;
            double upper = -1.0;
            // Entries ascend by thickness: the first entry above the plate
            // ends the search, with the value of the entry at or below it.
            for (const auto &entry : list->childNodes) {
                for (const auto &field : entry->childNodes) {
                    if (field->name() == QLatin1String("thickness")) {
                        const double t = field->value().toDouble();
                        if (t > thickness) {
                            found = true;
                            upper = t;
                            if (result.isValid() && !interpolate)
                                return result;
                        } else {
                            lower = t;
                        }
                    }
                    if (field->name() == name) {
                        // Example with entries 2 mm giving 10 and 4 mm giving 20, at 3 mm: the
                        // first entry sets lower to 2 and result to 10. The second sets upper to
                        // 4. With interpolate it gives 10 + 10 × (3 − 2) / (4 − 2) = 15; without
                        // it, 10 is returned at that thickness field. Below the first entry, that
                        // entry's value is taken; above the last, the last value remains.
                        if (!found || !result.isValid()) {
                            result = field->value();
                        } else if (interpolate && thickness >= lower && upper > lower) {
                            const double r = result.toDouble();
                            const double f = field->value().toDouble();
                            result = r + (f - r) * (thickness - lower) / (upper - lower);
                        }
                    }
                }
                if (found)
                    return result;
            }
        }
    }
    return result;
}

} // namespace common
