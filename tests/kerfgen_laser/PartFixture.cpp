/*
 * Builds a Part's record from four Sketches, using the first record's path of each. codesOnly
 * reduces a program to its codes by replacing each line that contains X or Y followed by a sign,
 * digit or dot with "<move>".
 */
#include "PartFixture.h"

#include <QRegularExpression>

Part::Part(const QString &path, const QString &leadIn, const QString &pathExtra, const QString &tail)
    : m_leadIn(leadIn), m_path(path), m_pathExtra(pathExtra), m_tail(tail)
{
    record.leadIn = m_leadIn.records().first()->path;
    record.path = m_path.records().first()->path;
    record.pathExtra = m_pathExtra.records().first()->path;
    record.tail = m_tail.records().first()->path;
}

QByteArray codesOnly(const QByteArray &program)
{
    // Matches "X-1.5" or "Y.2" but not an X or Y followed by a letter, so code lines with words in
    // them stay visible.
    static const QRegularExpression coordinates(QStringLiteral("[XY][-+]?[0-9.]"));
    QByteArrayList lines = program.split('\n');
    for (QByteArray &line : lines) {
        if (QString::fromUtf8(line).contains(coordinates))
            line = "<move>";
    }
    return lines.join('\n');
}
