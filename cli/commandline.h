// zorvan-calc: the calculations on the command line, with field texts given as options.
#pragma once

#include "cli/commandoutputs.h"

#include <iosfwd>
#include <string>
#include <vector>

// Exit statuses.
constexpr int kExitSuccess = 0;
constexpr int kExitError = 1;   // a conversion error or a floating-point fault
constexpr int kExitMessage = 2; // an input check failed
constexpr int kExitUsage = 64;
constexpr int kExitInterrupted = 130; // Ctrl+C, after what it stopped was made safe

// Runs the command named by the arguments (the program's name left out); the outputs are
// asked for only by a command that draws, downloads or keeps the log. To a terminal, a report
// shows the control characters of the texts it took from files and the log (cat -v's way).
int runCommandLine(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err,
                   const CommandOutputsSource &outputs, bool outIsTerminal = false);
