/*
 * Helpers the commands share: one UTF-8 stream on standard output, error lines on standard error,
 * and loading the kerfgen plug-in.
 */
#include "HostCommands.h"

#include "PluginLocator.h"
#include "QL_GcodeInterface.h"

#include <cstdio>

QTextStream &out()
{
    static QTextStream stream(stdout);
    stream.setCodec("UTF-8");
    return stream;
}

void fail(const QString &message)
{
    std::fprintf(stderr, "quorlex-host: %s\n", qUtf8Printable(message));
}

QL_GcodeInterface *loadKerfGen()
{
    QString error;
    QObject *instance = PluginLocator::load(QStringLiteral("kerfgen"), error);
    if (!instance) {
        fail(error);
        return nullptr;
    }
    // A plug-in that loads but does not offer QL_GcodeInterface is reported here and yields null.
    auto *plugin = qobject_cast<QL_GcodeInterface *>(instance);
    if (!plugin)
        fail(QStringLiteral("the kerfgen plug-in does not offer %1").arg(QLatin1String(QL_GcodeInterface_iid)));
    return plugin;
}
