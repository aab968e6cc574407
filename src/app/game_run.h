#pragma once
// A whole headless run of the game: loads the level set, builds the scene,
// plays the wanted number of levels with the autopilot and reports them.

#include <ostream>

#include "app/command_line.h"

// Returns the process exit status: 0 when every level was played, 1 when the
// run stalled, 2 when the level set was refused.
int RunGame(const CommandLine& options, std::ostream& out);
