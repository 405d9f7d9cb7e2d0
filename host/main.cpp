// The project's own host: loads the plug-ins exactly as the host program
// does and drives them from the command line.
#include "HostCommands.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

const HostCommand kCommands[] = {
    {"list", "", listCommand},
    {"check", "<job.json>", checkCommand},
    {"write", "<job.json> <program> [--dialect N] | <job.json> --all <folder>", writeCommand},
    {"update", "<token>", updateCommand},
};

int usage()
{
    for (const HostCommand &command : kCommands)
        std::fprintf(stderr, "usage: quorlex-host %s %s\n", command.name, command.synopsis);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    // No widget application: the plug-ins' message boxes go to standard error.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    for (const HostCommand &command : kCommands) {
        if (args.first() == QLatin1String(command.name))
            return command.run(args.mid(1));
    }
    return usage();
}
