#pragma once

#include <QList>

class QGX_Task;

namespace kerfgenx {

class TaskWriter;

// One program writer per machine family; each collects its whole program in
// the writer's line list.
using FamilyProgram = void (*)(TaskWriter &writer, const QList<QGX_Task *> &tasks);

void writePlasmaProgram(TaskWriter &writer, const QList<QGX_Task *> &tasks);
void writeEngraveDrillProgram(TaskWriter &writer, const QList<QGX_Task *> &tasks);
void writeFlameProgram(TaskWriter &writer, const QList<QGX_Task *> &tasks);
void writeStripProgram(TaskWriter &writer, const QList<QGX_Task *> &tasks);

// The writer of a machine family, or null for a family that does not exist.
FamilyProgram familyProgram(int family);

} // namespace kerfgenx
