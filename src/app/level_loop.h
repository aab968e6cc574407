#pragma once
// The headless level loop: plays the built-in level set from the command
// line and prints one line per load.

#include <ostream>

#include "app/command_line.h"

// Returns the process exit status.
int RunLevelLoop(const CommandLine& options, std::ostream& out);
