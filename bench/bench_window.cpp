// The window's start-up against its floor, the same form shown by a program with no logic:
// each a whole process, interleaved, from its start to its first paint, by the median of many
// runs, and the memory in use at that paint. Prints the ratio and the difference.
//   bench_window START_WINDOW FLOOR_WINDOW [RUNS]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

// Spawns each program with a pipe as its stdout and the start time as its argument, reads back the
// milliseconds and kilobytes it prints, and reduces the runs to medians. The child takes the time
// itself, since it knows when it painted; CLOCK_MONOTONIC is shared by all processes, so the two
// readings can be subtracted. A run without a good report ends the whole benchmark, so the medians
// rest on complete runs.
extern char **environ;

namespace {

struct Start
{
    double ms = 0;
    double residentMb = 0;
};

Start start(const std::string &program)
{
    // Read before the pipe and the spawn, so their cost counts in the child's figure.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::string started = std::to_string(now.tv_sec * 1000000000LL + now.tv_nsec);
    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char *argv[] = {const_cast<char *>(program.c_str()), const_cast<char *>(started.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go before the reading, or read() would not see the
    // end of the pipe and the loop would hang.
    close(out[1]);
    char text[128] = {};
    ssize_t got = 0;
    // A pipe may deliver the text in pieces, so it is gathered until the end or 127 bytes; the
    // last byte stays zero for sscanf.
    for (ssize_t n;
         got < static_cast<ssize_t>(sizeof text) - 1 && (n = read(out[0], text + got, sizeof text - 1 - got)) > 0;)
        got += n;
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Start result;
    long kb = 0;
    // Takes a normal exit with status 0 and both numbers: "412.337 88064" gives 412.337 ms and
    // 88064 kB, which is 86.0 MB.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || std::sscanf(text, "%lf %ld", &result.ms, &kb) != 2) {
        std::fprintf(stderr, "%s: no first paint\n", program.c_str());
        std::exit(1);
    }
    result.residentMb = kb / 1024.0;
    return result;
}

// Sorts its own copy; for an even count it takes the upper middle, so 12 runs give the seventh
// smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s START_WINDOW FLOOR_WINDOW [RUNS]\n", argv[0]);
        return 64;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 12;
    std::vector<double> ours, floors, ourMemory, floorMemory;
    // Taking turns spreads a drift in the machine's load over both programs.
    for (int i = 0; i < runs; ++i) {
        const Start window = start(argv[1]);
        const Start floor = start(argv[2]);
        ours.push_back(window.ms);
        ourMemory.push_back(window.residentMb);
        floors.push_back(floor.ms);
        floorMemory.push_back(floor.residentMb);
    }
    std::printf("%-28s %8.1f ms  floor %8.1f ms  ratio %.2f\n", "window, start to first paint", median(ours),
                median(floors), median(ours) / median(floors));
    std::printf("%-28s %8.1f MB  floor %8.1f MB  more %+.1f MB\n", "window, memory at that paint", median(ourMemory),
                median(floorMemory), median(ourMemory) - median(floorMemory));
    return 0;
}
