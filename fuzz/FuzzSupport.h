#pragma once

#include "KerfGen.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// One fuzz input: its first two bytes choose the dialect and the code ratio,
// the rest is the file the reader gets. The plug-in carries a marking offset
// so that the offset paths run too.
struct FuzzInput {
    FuzzInput(const uint8_t *data, size_t size, const char *fileName);

    KerfGen plugin;
    QString path;   // the file holding the input's program text
    int markingEnd; // a marking-end line number for the readers
};
