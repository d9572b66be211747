// The command-line program.
#include "cli/commandline.h"
#include "cli/outputsloader.h"

#include <unistd.h>

#include <iostream>

int main(int argc, char **argv)
{
    // Nothing writes through C's stdio: the streams keep buffers of their own.
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return runCommandLine(arguments, std::cout, std::cerr, loadedOutputs, ::isatty(STDOUT_FILENO) == 1);
}
