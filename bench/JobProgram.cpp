/*
 * Sets the plug-in's output file, the job's settings and its sheet, then has it write the job's
 * marks and parts.
 */
#include "JobProgram.h"

#include "KerfGen.h"

bool writeJobProgram(KerfGen &plugin, const Job &job, const QString &path)
{
    plugin.setFileName(path);
    plugin.setParameters(job.settings);
    plugin.setSheet(job.sheet.get());
    return plugin.writeProgram(job.markList(), job.partList());
}
