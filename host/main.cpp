// The project's own host: loads the plug-ins exactly as the host program
// does and drives them from the command line.
#include "CommandHelp.h"
#include "HostCommands.h"
#include "UserLanguage.h"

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
};

bool hasArgument(int argc, char *argv[], const char *wanted)
{
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], wanted) == 0)
            return true;
    }
    return false;
}

// Options that hold for every command, anywhere on the line until "--".
struct CommandLine {
    QString language;     // --lang; empty: the user's locale
    bool help = false;    // --help, -h
    bool version = false; // --version
    QString command;      // the command's name
    QString helpTopic;    // help <command>
    QString error;
};

// Takes the options for every command out of the arguments, so that the
// command leads what the application and the command are given.
CommandLine takeGlobalOptions(int &argc, char *argv[])
{
    CommandLine line;
    bool optionsEnd = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (optionsEnd) {
            argv[kept++] = argv[i];
        } else if (arg == QLatin1String("--")) {
            optionsEnd = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            line.help = true;
        } else if (arg == QLatin1String("--version")) {
            line.version = true;
        } else if (arg == QLatin1String("--lang") || arg.startsWith(QLatin1String("--lang="))) {
            if (arg == QLatin1String("--lang"))
                line.language = i + 1 < argc ? QString::fromLocal8Bit(argv[++i]) : QString();
            else
                line.language = arg.mid(7);
            if (line.language.isEmpty())
                line.error = QStringLiteral("--lang needs a language: %1").arg(UserLanguage::known().join(QLatin1Char('|')));
            else if (!UserLanguage::known().contains(line.language))
                line.error = QStringLiteral("unknown language \"%1\" for --lang: choose %2")
                                 .arg(line.language, UserLanguage::known().join(QStringLiteral(" or ")));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    if (argc > 1)
        line.command = QString::fromLocal8Bit(argv[1]);
    if (argc > 2 && line.command == QLatin1String("help"))
        line.helpTopic = QString::fromLocal8Bit(argv[2]);
    return line;
}

const HostCommand *findCommand(const QString &name)
{
    for (const HostCommand &command : kCommands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

void printUsage(std::FILE *stream)
{
    std::fprintf(stream, "usage: quorlex-host [--lang %s] <command> [<arguments>]\n"
                         "       quorlex-host --help | --version | help <command>\n\ncommands:\n",
                 qUtf8Printable(UserLanguage::known().join(QLatin1Char('|'))));
    for (const HostCommand &command : kCommands)
        std::fprintf(stream, "  quorlex-host %s%s%s\n", command.name, *command.synopsis ? " " : "", command.synopsis);
    std::fprintf(stream, "\noptions:\n"
                         "  --lang zh|en  language of the dialect names, dialogs and messages\n"
                         "                (default: the system locale's; zh keeps the texts as written)\n"
                         "  --help        this text, or with a command that command's\n"
                         "  --version     the version of the suite\n");
}

// A mistake on the command line: the usage on standard error, status 2.
int usageError()
{
    printUsage(stderr);
    return 2;
}

int unknownCommand(const QString &name)
{
    fail(QStringLiteral("no command \"%1\"").arg(name));
    return usageError();
}

int printHelp(const QString &name)
{
    if (name.isEmpty()) {
        printUsage(stdout);
        return 0;
    }
    const HostCommand *command = findCommand(name);
    if (!command)
        return unknownCommand(name);
    std::printf("usage: quorlex-host %s%s%s\n", command->name, *command->synopsis ? " " : "", command->synopsis);
    if (const char *text = commandHelp(command->name))
        std::printf("\n%s\n", text);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const CommandLine line = takeGlobalOptions(argc, argv);
    if (!line.error.isEmpty()) {
        fail(line.error);
        return 2;
    }
    if (line.version) {
        std::printf("quorlex-host %s\n", QUORLEX_VERSION);
        return 0;
    }
    if (line.command == QLatin1String("help"))
        return printHelp(line.helpTopic);
    if (line.help)
        return printHelp(line.command);
    if (line.command.isEmpty())
        return usageError();
    if (!findCommand(line.command))
        return unknownCommand(line.command);

    // No widget application: the plug-ins' message boxes go to standard error.
    // Only the read commands draw, and their pictures need the fonts of a GUI
    // application, on the offscreen platform so that no screen is needed.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && (std::strcmp(argv[1], "read") == 0 || std::strcmp(argv[1], "xread") == 0)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else if (argc > 1 && std::strcmp(argv[1], "write") == 0 && hasArgument(argc, argv, "--settings")) {
        // The settings dialog of the write command is a real window.
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    if (!line.language.isEmpty())
        UserLanguage::passOn(line.language); // the updater follows the host
    if (UserLanguage::install(line.language).isEmpty() && !line.language.isEmpty()
        && line.language != UserLanguage::known().first())
        fail(QStringLiteral("no translation file for \"%1\" was found; the texts stay as written").arg(line.language));

    const QStringList args = QCoreApplication::arguments().mid(1);
    return findCommand(args.first())->run(args.mid(1));
}
