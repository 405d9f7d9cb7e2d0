// The project's own host: loads the plug-ins exactly as the host program
// does and drives them from the command line.
#include "HostCommands.h"

#include <QCoreApplication>
#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const HostCommand kCommands[] = {
    {"list", "", listCommand},
    {"check", "<job.json>", checkCommand},
    {"read", "<program> [--job <job.json>] [--dialect N] [--picture <base path>]", readCommand},
    {"xwrite", "<kerfgenx-job.json> <program>", kerfgenxWriteCommand},
    {"xread", "<kerfgenx-job.json> <program> [<picture base path>]", kerfgenxReadCommand},
    {"write", "<job.json> <program> [--dialect N] [--settings] | <job.json> --all <folder>", writeCommand},
    {"update", "<token>", updateCommand},
    {"cam", "<drawing.dxf> <program> --dialect N | --family N [--sheet 3000x1500] [--kerf-layer NAME] "
            "[--mark-layer MARK] [--lead-in 5] [--lead-out 2] [--lead-shape arc|line] [--tolerance 0.01] "
            "[--open-paths cut|skip] [--decimals 2] [--job out.json] [--picture base | --no-picture]", camCommand},
    {"nest", "--sheet 3000x1500 [--sheets N] [--margin 10] [--spacing 8] [--rotations 0,90,180,270] [--mirror] "
             "[--fill-holes] [--lead-in 5] [--lead-out 2] [--dialect N | --family N] <drawing.dxf>[:count] ... "
             "--out <folder>", nestCommand},
};

bool hasArgument(int argc, char *argv[], const char *wanted)
{
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], wanted) == 0)
            return true;
    }
    return false;
}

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
    // Only the read commands draw, and their pictures need the fonts of a GUI
    // application, on the offscreen platform so that no screen is needed.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && (std::strcmp(argv[1], "read") == 0 || std::strcmp(argv[1], "xread") == 0
                     || std::strcmp(argv[1], "cam") == 0 || std::strcmp(argv[1], "nest") == 0)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else if (argc > 1 && std::strcmp(argv[1], "write") == 0 && hasArgument(argc, argv, "--settings")) {
        // The settings dialog of the write command is a real window.
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    for (const HostCommand &command : kCommands) {
        if (args.first() == QLatin1String(command.name))
            return command.run(args.mid(1));
    }
    return usage();
}
