#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// Writes the bytes to a file of that name in this process's scratch folder
// and gives its path. Messages to the user are swallowed from the first
// call on: a message box would wait for a screen.
QString writeScratchFile(const char *fileName, const uint8_t *data, size_t size);
