/*
 * Runs a program as a child process through posix_spawn, in a given folder and with HOME and
 * XDG_CONFIG_HOME replaced. Its standard output goes into a temporary file and its standard error
 * is discarded. It then waits for the child and takes wall time, CPU time and peak resident memory
 * from wait4. If the temporary file cannot be opened, or the spawn or the wait fails, the ChildRun
 * comes back with its defaults, so exitedCleanly stays false.
 */
#include "ChildProcess.h"

#include <QFile>
#include <QTemporaryFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

double now()
{
    // The monotonic clock is used so that a change to the system time cannot distort the wall
    // time.
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

} // namespace

extern char **environ;

ChildRun runChild(const QString &program, const QStringList &arguments, const QString &folder, const QString &home)
{
    ChildRun run;
    QTemporaryFile output;
    if (!output.open())
        return run;
    // words owns the argument strings and argv only points into them, so words must live until
    // posix_spawn has returned.
    std::vector<std::string> words{program.toStdString()};
    for (const QString &argument : arguments)
        words.push_back(argument.toStdString());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The replacement entries live in settings, and envp points into them, so settings must live
    // until the spawn.
    std::vector<std::string> settings{"HOME=" + home.toStdString(), "XDG_CONFIG_HOME=" + home.toStdString() + "/.config"};
    std::vector<char *> envp;
    for (char **e = environ; *e; ++e) {
        // Matching the prefix with its '=' drops only these two variables, so a name like HOMEDIR
        // stays; the child then sees just the two values appended below.
        if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0)
            envp.push_back(*e);
    }
    for (std::string &setting : settings)
        envp.push_back(setting.data());
    envp.push_back(nullptr);

    // The child's peak counts this process's peak up to the exec: keep
    // this process small.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.toStdString().c_str());
    // The child's standard output becomes the temporary file's descriptor, so what the child
    // prints lands in that file.
    posix_spawn_file_actions_adddup2(&actions, output.handle(), 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = now();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so program must be a path to the executable.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.wallSeconds = now() - start;
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // wait4 reports ru_maxrss in KiB on Linux, so 204800 becomes 200.0 MiB.
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    run.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // The file is opened again by name because the child's writes moved the shared offset of the
    // inherited descriptor to the end of the file.
    QFile written(output.fileName());
    if (written.open(QIODevice::ReadOnly))
        run.output = written.readAll();
    return run;
}
