#pragma once

#include <QList>

class QGX_Task;
class QGX_PartTask;

namespace kerfgenx {

class TaskWriter;

// Blocks that several machine families write the same way.

// The part tasks of a task list, in order (null and other tasks left out).
QList<const QGX_PartTask *> partTasks(const QList<QGX_Task *> &tasks);
bool anyMarkPaths(const QList<const QGX_PartTask *> &parts);
bool anyTexts(const QList<const QGX_PartTask *> &parts);

// Traces the sheet with traverses, when asked to and a sheet is set.
void writeSheetTrace(TaskWriter &writer);
// Every marking path of every part: traverse, "N.. M94 F..", "M09", the
// moves, "M10".
void writeMarkPaths(TaskWriter &writer, const QList<const QGX_PartTask *> &parts);
// Every non-empty text of every part with its format lines and marking move.
void writeTexts(TaskWriter &writer, const QList<const QGX_PartTask *> &parts);
// The traverse back to the program origin, when asked for.
void writeReturnToOrigin(TaskWriter &writer);

} // namespace kerfgenx
