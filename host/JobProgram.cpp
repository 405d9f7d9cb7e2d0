/*
 * Hands the file name, settings and sheet to the plug-in, then writes the marks and parts as
 * borrowed pointer lists.
 */
#include "JobProgram.h"

#include "QL_GcodeInterface.h"

bool writeJobProgram(QL_GcodeInterface *plugin, const Job &job, const QString &path)
{
    plugin->setFileName(path);
    plugin->setParameters(job.settings);
    plugin->setSheet(job.sheet.get());
    return plugin->writeProgram(job.markList(), job.partList());
}
