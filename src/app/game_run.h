#pragma once
// A whole run of the game, as the options ask: a screenshot taken offscreen;
// a person playing in a window when a display can be opened; otherwise the
// autopilot playing the wanted number of levels headless. Each loads the level
// set, builds the scene and reports the race lines to `out`.

#include <ostream>

#include "app/command_line.h"

// Exit status of a run that did what was asked but whose progress could not be saved
// (a full disk, a read-only folder): the player's progress of this run is lost.
inline constexpr int kExitProgressNotSaved = 3;

// Returns the process exit status: 0 when the run did what was asked (every
// level played, the window closed, the screenshot written), 1 when the run
// stalled, the screenshot could not be rendered or written, or the race lines
// could not be written to `out` (said on stderr), 2 when the level
// set was refused or the progress file cannot be used (unreadable, not a file,
// in use by another game), kExitProgressNotSaved as above.
int RunGame(const CommandLine& options, std::ostream& out);
