// The command-line program.
#include "cli/commandline.h"

#include <iostream>

int main(int argc, char **argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return runCommandLine(arguments, std::cout, std::cerr);
}
