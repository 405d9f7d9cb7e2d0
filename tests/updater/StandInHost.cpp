// Stands in for the host program in the updater's tests: records each start
// as "started <pid>" in host-starts.log beside itself and stays alive until
// it is ended, at most 30 seconds.
#include <cstdio>
#include <string>
#include <unistd.h>

int main()
{
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0)
        return 1;
    std::string folder(exe, size_t(length));
    folder.erase(folder.rfind('/'));
    if (FILE *log = std::fopen((folder + "/host-starts.log").c_str(), "a")) {
        std::fprintf(log, "started %d\n", int(getpid()));
        std::fclose(log);
    }
    for (int i = 0; i < 300; ++i)
        usleep(100000);
    return 0;
}
