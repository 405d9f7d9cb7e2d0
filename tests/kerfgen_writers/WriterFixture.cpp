/*
 * Builds test geometry from short text and captures what writer steps print. Sketch splits the
 * text into record groups by "|" and entries by ";", turns each entry into a line, circle or arc
 * held in one container per group, gives each group a ContourRecord pointing at that container,
 * and keeps every move in order with a rapid flag. writtenBy runs steps against a ProgramWriter on
 * a scratch file and returns the file's bytes; applyOptions sets plugin fields from
 * space-separated words.
 */
#include "WriterFixture.h"

#include "ContourRecord.h"
#include "Shx_Arc.h"
#include "Shx_Circle.h"
#include "Shx_Container.h"
#include "Shx_Line.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

using namespace kerfgen;

namespace {

// Missing words read as 0 through QStringList::value. Any type other than "L" or "C" is built as
// an arc: its angles are atan2 of each end about the centre in words 5 and 6, and its radius is
// the start's distance, so "A 10 0 0 10 0 0 ccw" gives radius 10 from 0 to pi/2.
Shx_Entity *entityFrom(const QStringList &w)
{
    auto n = [&w](int i) { return w.value(i).toDouble(); };
    if (w.value(0) == QLatin1String("L"))
        return new Shx_Line({n(1), n(2)}, {n(3), n(4)});
    if (w.value(0) == QLatin1String("C"))
        return new Shx_Circle({n(1), n(2)}, n(3));
    const Shx_Point c(n(5), n(6));
    const double start = std::atan2(n(2) - c.y, n(1) - c.x);
    const double end = std::atan2(n(4) - c.y, n(3) - c.x);
    return new Shx_Arc(c, std::hypot(n(1) - c.x, n(2) - c.y), start, end, w.value(7) == QLatin1String("cw"));
}

} // namespace

Sketch::Sketch(const QString &text)
{
    for (const QString &group : text.split(QLatin1Char('|'))) {
        auto path = std::make_unique<Shx_Container>();
        for (QString item : group.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            item = item.trimmed();
            // A rapid gets "L" in place of "R " and so is built as a line.
            const bool rapid = item.startsWith(QLatin1String("R "));
            if (rapid)
                item = item.mid(2);
            QStringList words = item.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (rapid)
                words.prepend(QStringLiteral("L"));
            Shx_Entity *entity = entityFrom(words);
            path->children.append(entity);
            m_moves.push_back({entity, rapid});
        }
        // The record holds a raw pointer to the container kept in m_paths, so both live as long as
        // the Sketch.
        auto record = std::make_unique<ContourRecord>();
        record->path = path.get();
        m_paths.push_back(std::move(path));
        m_records.push_back(std::move(record));
    }
}

QList<ContourRecord *> Sketch::records() const
{
    QList<ContourRecord *> list;
    for (const auto &record : m_records)
        list.append(record.get());
    return list;
}

QByteArray writtenBy(KerfGen &plugin, const std::function<void(ProgramWriter &)> &steps)
{
    // The directory and its file are removed when this function returns, after the read.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("body.nc"));
    ProgramWriter writer(&plugin);
    writer.file = std::fopen(QFile::encodeName(path).constData(), "w");
    plugin.m_lineCount = 1;
    steps(writer);
    // fclose flushes the buffered text before the file is read back.
    std::fclose(writer.file);
    writer.file = nullptr;
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

bool hasOption(const QString &options, const char *name)
{
    // Only whole words match, so "t" does not match "t=8".
    return options.split(QLatin1Char(' ')).contains(QLatin1String(name));
}

void applyOptions(KerfGen &plugin, const QString &options)
{
    for (const QString &option : options.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Text after the first "="; words not handled below, such as "right", change nothing here.
        const QString value = option.section(QLatin1Char('='), 1);
        if (option == QLatin1String("ignore"))
            plugin.ignoreCompensation = true;
        else if (option.startsWith(QLatin1String("t=")))
            plugin.thickness = value.toDouble();
        else if (option.startsWith(QLatin1String("warmup=")))
            plugin.warmupTime = value.toDouble();
        else if (option.startsWith(QLatin1String("origin=")))
            plugin.origin = Shx_Point(value.section(QLatin1Char(','), 0, 0).toDouble(),
                                      value.section(QLatin1Char(','), 1, 1).toDouble());
    }
}
