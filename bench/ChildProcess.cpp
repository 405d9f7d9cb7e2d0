#include "ChildProcess.h"

#include <QFile>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

} // namespace

ChildRun runChild(const QString &program, const QStringList &arguments, const QString &folder, const QString &home)
{
    ChildRun run;
    QTemporaryFile output;
    if (!output.open())
        return run;
    std::vector<std::string> words{program.toStdString()};
    for (const QString &argument : arguments)
        words.push_back(argument.toStdString());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string dir = folder.toStdString();
    const std::string homeDir = home.toStdString();
    const int outFd = output.handle();

    const double start = now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The child: only calls that are safe between fork and exec.
        const int devNull = open("/dev/null", O_WRONLY);
        if (chdir(dir.c_str()) != 0 || dup2(outFd, 1) < 0 || dup2(devNull, 2) < 0)
            _exit(127);
        setenv("HOME", homeDir.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (homeDir + "/.config").c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.wallSeconds = now() - start;
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    run.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    QFile written(output.fileName());
    if (written.open(QIODevice::ReadOnly))
        run.output = written.readAll();
    return run;
}
