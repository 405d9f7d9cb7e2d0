/*
 * Runs a program with all three standard streams on /dev/null and reports its wall time, CPU time
 * and peak memory from wait4. It also looks up programs along PATH.
 */
#include "TimedChild.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

TimedRun timeChild(const std::vector<std::string> &argv)
{
    std::vector<char *> args;
    for (const std::string &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    TimedRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // args[0] must be a path, since posix_spawn does not search PATH; findOnPath gives one. The
    // child inherits this process's environment unchanged.
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // For example, user time 1 s 200000 µs and system time 0 s 300000 µs give 1 + 0.5 = 1.5 s.
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // On Linux, ru_maxrss is in KiB.
    run.peakKib = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::string findOnPath(const std::string &name)
{
    const char *path = std::getenv("PATH");
    // When PATH is unset, the search falls back to /usr/bin and /bin.
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= folders.size()) {
        // For the last entry, find returns npos, which min clamps to the string's length. Because
        // the loop runs while from <= size, a trailing ':' still yields one last, empty entry.
        // With "/a:/b", the candidates are "/a/name" and then "/b/name".
        const std::size_t to = std::min(folders.find(':', from), folders.size());
        const std::string candidate = folders.substr(from, to - from) + "/" + name;
        // Only a file the real user may execute is accepted.
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        from = to + 1;
    }
    return {};
}
