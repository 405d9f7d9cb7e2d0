#pragma once

#include "ContourRecord.h"
#include "WriterFixture.h"

#include <QByteArray>
#include <QString>

// One record with all four sections, each drawn as a Sketch (an empty text
// gives an empty section).
class Part {
public:
    explicit Part(const QString &path, const QString &leadIn = QString(), const QString &pathExtra = QString(),
                  const QString &tail = QString());
    Part(const Part &) = delete;
    Part &operator=(const Part &) = delete;

    ContourRecord record;

private:
    Sketch m_leadIn, m_path, m_pathExtra, m_tail;
};

// The program text with every move line (one carrying coordinates) written
// as "<move>", so that a test row shows only the codes between the moves.
QByteArray codesOnly(const QByteArray &program);
