// The project's own host: loads the plug-ins exactly as the host program
// does and drives them from the command line.
#include "CommandHelp.h"
#include "HostCommands.h"
#include "UserLanguage.h"

#include <QCoreApplication>
#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace {

// Each entry gives a command's name, the synopsis shown in the usage and help texts, and its
// handler. findCommand searches the entries in this order, and printUsage lists them in this
// order. An empty synopsis, as for "list", prints the name with no trailing space.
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

// Options that hold for every command, anywhere on the line until "--".
struct CommandLine {
    // An explicit value is checked against UserLanguage::known() once all arguments are read; a
    // repeated --lang keeps the last value.
    QString language;     // --lang; empty: the user's locale
    bool help = false;    // --help, -h
    bool version = false; // --version
    QStringList command;  // the command's name and its arguments
    // Set by a bad --lang. A later bad --lang overwrites it, and the unknown-language check runs
    // only while it is still empty.
    QString error;
};

// Reads the arguments in one pass. The global options are taken anywhere up to "--", and every
// other argument keeps its order in `command`. For example, "read --lang en a.nc" gives language
// "en" and command ["read", "a.nc"]. A "--help" after the command name still counts as the global
// option. The "--" itself is dropped, and everything after it goes to the command as it stands.
CommandLine parseCommandLine(const QStringList &args)
{
    CommandLine line;
    bool optionsEnd = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (optionsEnd) {
            line.command << arg;
        } else if (arg == QLatin1String("--")) {
            optionsEnd = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            line.help = true;
        } else if (arg == QLatin1String("--version")) {
            line.version = true;
        } else if (arg == QLatin1String("--lang")) {
            // The next argument is consumed whenever it is non-empty, so "--lang --help" takes
            // "--help" as the language, and the check after the loop then rejects it.
            if (i + 1 == args.size() || args.at(i + 1).isEmpty())
                line.error = QStringLiteral("--lang needs a language: %1").arg(UserLanguage::known().join(QLatin1Char('|')));
            else
                line.language = args.at(++i);
        } else if (arg.startsWith(QLatin1String("--lang="))) {
            // Skips the seven characters of "--lang=".
            line.language = arg.mid(7);
            if (line.language.isEmpty())
                line.error = QStringLiteral("--lang needs a language: %1").arg(UserLanguage::known().join(QLatin1Char('|')));
        } else {
            line.command << arg;
        }
    }
    if (line.error.isEmpty() && !line.language.isEmpty() && !UserLanguage::known().contains(line.language)) {
        line.error = QStringLiteral("unknown language \"%1\" for --lang: choose %2")
                         .arg(line.language, UserLanguage::known().join(QStringLiteral(" or ")));
    }
    return line;
}

// Returns a pointer into the static table, so it stays valid for the whole run. It is null for any
// unknown name, including "help", which main handles before calling this.
const HostCommand *findCommand(const QString &name)
{
    for (const HostCommand &command : kCommands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

// The stream is stdout when help was asked for and stderr for a usage mistake.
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
                         "  --version     the version of the suite\n"
                         "\nenvironment:\n"
                         "  QUORLEX_LANG        the language when --lang is not given (zh or en)\n"
                         "  QUORLEX_PLUGIN_DIR  a folder searched for the plug-ins before the installation's\n");
}

// A mistake on the command line: the usage on standard error, status 2.
int usageError()
{
    printUsage(stderr);
    return 2;
}

// An empty name prints the general usage and returns 0. An unknown name reports the error and
// returns usageError's 2. Otherwise it prints the command's synopsis, followed by its longer text
// when commandHelp has one.
int printHelp(const QString &name)
{
    if (name.isEmpty()) {
        printUsage(stdout);
        return 0;
    }
    const HostCommand *command = findCommand(name);
    if (!command) {
        fail(QStringLiteral("no command \"%1\"").arg(name));
        return usageError();
    }
    std::printf("usage: quorlex-host %s%s%s\n", command->name, *command->synopsis ? " " : "", command->synopsis);
    if (const char *text = commandHelp(command->name))
        std::printf("\n%s\n", text);
    return 0;
}

// No widget application: the plug-ins' message boxes go to standard error.
// The commands that draw (read, xread, cam, nest) need the fonts of a GUI
// application, on the offscreen platform so that no screen is needed.
std::unique_ptr<QCoreApplication> makeApplication(const CommandLine &line, int &argc, char *argv[])
{
    // value(0) is empty when no command was given, and that falls through to the plain core
    // application.
    const QString name = line.command.value(0);
    // Help, version and parse errors print only text, so they never need a GUI application.
    if (line.help || line.version || !line.error.isEmpty())
        return std::make_unique<QCoreApplication>(argc, argv);
    // "--no-picture" is looked for anywhere in the command's arguments, but only as that exact
    // word.
    if (name == QLatin1String("read") || name == QLatin1String("xread") || name == QLatin1String("nest")
        || (name == QLatin1String("cam") && !line.command.contains(QStringLiteral("--no-picture")))) {
        // A platform the user has already chosen is kept; only an unset or empty variable gets
        // "offscreen".
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    if (name == QLatin1String("write") && line.command.contains(QStringLiteral("--settings"))) {
        // The settings dialog of the write command is a real window.
        return std::make_unique<QApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

// The line is parsed twice. The first parse, on the local 8-bit argv, picks the kind of
// application, which must exist before QCoreApplication::arguments() can be read. The second parse
// uses Qt's Unicode arguments after Qt has removed its own options. argc goes by reference because
// the application constructor may change it.
int main(int argc, char *argv[])
{
    // The command decides the kind of application; the application then
    // gives the arguments in Unicode, less those Qt takes for itself.
    QStringList rawArgs;
    for (int i = 1; i < argc; ++i)
        rawArgs << QString::fromLocal8Bit(argv[i]);
    const std::unique_ptr<QCoreApplication> app = makeApplication(parseCommandLine(rawArgs), argc, argv);
    // mid(1) drops the program's own path.
    const CommandLine line = parseCommandLine(QCoreApplication::arguments().mid(1));
    // A parse error returns status 2 without the usage, before any translation is installed.
    if (!line.error.isEmpty()) {
        fail(line.error);
        return 2;
    }
    // Only an explicit --lang is passed on.
    if (!line.language.isEmpty())
        UserLanguage::passOn(line.language); // the updater follows the host
    // A missing translation is reported only for an explicitly chosen language other than the
    // first one in UserLanguage::known(). An empty result from install is taken as no file loaded.
    if (UserLanguage::install(line.language).isEmpty() && !line.language.isEmpty()
        && line.language != UserLanguage::known().first())
        fail(QStringLiteral("no translation file for \"%1\" was found; the texts stay as written").arg(line.language));

    // --version is checked before help and commands, so it wins over both.
    if (line.version) {
        std::printf("quorlex-host %s\n", QUORLEX_VERSION);
        return 0;
    }
    const QString name = line.command.value(0);
    // "help" alone gives an empty name, which prints the general usage to stdout with status 0.
    if (name == QLatin1String("help"))
        return printHelp(line.command.value(1));
    if (line.help)
        return printHelp(name);
    // No command and no --help is a usage mistake, status 2.
    if (name.isEmpty())
        return usageError();
    const HostCommand *command = findCommand(name);
    if (!command) {
        fail(QStringLiteral("no command \"%1\"").arg(name));
        return usageError();
    }
    // The handler gets the arguments after the name, and its return value is the process status.
    return command->run(line.command.mid(1));
}
