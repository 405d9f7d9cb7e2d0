#pragma once

#include <QString>

// The programs the read benchmark reads: one million lines each, the shape of
// what the plug-in writes for a sheet of contours of lines and arcs.
constexpr int kProgramLines = 1000000;

// Incremental G-code of dialect 1 (3 decimals), with a feed word so that
// general G-code interpreters read the same file.
void writeEiaProgram(const QString &path);

// The same contours in ESSI code (ratio 10, whole tenths of a millimetre).
void writeEssiProgram(const QString &path);
