#pragma once

#include "Shx_Container.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// One line per entity, in container order, rounded to 1e-6 so that rows of
// expected moves can be written by hand:
//   "1 L 0,0 > 10,0"                       line of moveKind 1
//   "4 A 0,0 > 10,0 c 5,0 cw"              arc with its centre and direction
//   "3 C 5,0 r 5"                          full circle
QStringList describe(const Shx_Container *container);

// A scratch folder holding the files a test writes.
class ScratchFiles {
public:
    // Writes text into a file of the given name and answers its path.
    QString write(const QString &name, const QByteArray &text);
    QString path(const QString &name) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

using ContainerPtr = std::unique_ptr<Shx_Container>;
