#include "HostCommands.h"

#include "KerfgenxJob.h"
#include "PluginLocator.h"
#include "QL_GcodeXInterface.h"

QL_GcodeXInterface *loadKerfGenX()
{
    QString error;
    QObject *instance = PluginLocator::load(QStringLiteral("kerfgenx"), error);
    if (!instance) {
        fail(error);
        return nullptr;
    }
    auto *plugin = qobject_cast<QL_GcodeXInterface *>(instance);
    if (!plugin)
        fail(QStringLiteral("the kerfgenx plug-in does not offer %1").arg(QLatin1String(QL_GcodeXInterface_iid)));
    return plugin;
}

// Hands a job to the plug-in in the order it relies on: family and
// parameters, the file, the torch maps and speed table, the sheet (which
// also fixes the origin), the origin; used by the write and read commands.
void configureKerfgenx(QL_GcodeXInterface *plugin, KerfgenxJob &job, const QString &programPath)
{
    plugin->setMachineType(job.family);
    plugin->setParameters(job.parameters);
    plugin->setParameter(QGX_Parameter::FilePath, programPath);
    if (job.hasNozzleMap)
        plugin->setNozzleMap(job.nozzleMap);
    plugin->setExtraMap(job.extraMap);
    plugin->setHostData(job.hasSpeedTable ? &job.speedTable : nullptr);
    plugin->setGeometry(job.sheet.get());
    if (job.hasOrigin)
        plugin->setOrigin(job.origin);
}

QL_GcodeXInterface *kerfgenxForJob(const QString &jobPath, const QString &programPath, KerfgenxJob &job)
{
    QString error;
    if (!loadKerfgenxJob(jobPath, job, error)) {
        fail(error);
        return nullptr;
    }
    QL_GcodeXInterface *plugin = loadKerfGenX();
    if (plugin)
        configureKerfgenx(plugin, job, programPath);
    return plugin;
}
