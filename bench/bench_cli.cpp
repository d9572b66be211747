// zorvan-calc against its floors, each a whole process, interleaved and timed by the median
// of many runs: the start-up of a short report against a Qt Core program printing the same
// lines, and long rib tables against a bare printf loop. Prints each ratio.
//   bench_cli ZORVAN_CALC FLOOR_DESIGN FLOOR_ROWS [RUNS]
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char **environ;

namespace {

double seconds(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &argument : command)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void compare(const char *what, const std::vector<std::string> &program, const std::vector<std::string> &floor, int runs)
{
    std::vector<double> ours;
    std::vector<double> floors;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(seconds(program));
        floors.push_back(seconds(floor));
    }
    const double a = median(ours);
    const double b = median(floors);
    std::printf("%-34s %8.2f ms  floor %8.2f ms  ratio %.2f\n", what, a * 1000, b * 1000, a / b);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ZORVAN_CALC FLOOR_DESIGN FLOOR_ROWS [RUNS]\n", argv[0]);
        return 64;
    }
    const std::string calc = argv[1];
    const std::string floorDesign = argv[2];
    const std::string floorRows = argv[3];
    const int runs = argc > 4 ? std::atoi(argv[4]) : 25;
    compare("design, start values (31 rows)", {calc, "design"}, {floorDesign}, runs);
    for (const auto &[rows, step] :
         {std::pair{"1001", "1.5"}, {"10001", "0.15"}, {"15001", "0.1"}, {"100001", "0.015"}})
        compare((std::string("design, ") + rows + " rows").c_str(), {calc, "design", "--step", step}, {floorRows, step},
                runs);
    return 0;
}
