#pragma once
// The backends a run's services stand on, from the command line:
//
//   in a window: the sound device (or silence, with one warning, when there is none), rumble
//     on the gamepad used last, the analytics log (--analytics PATH, else the user's state
//     directory; none with --analytics off) and the social SDK's stand-in, whose activations
//     go to that log;
//   headless: the null twins, except that --analytics PATH records the autopilot's levels
//     (with the SDK's activations) in PATH, for a level designer's playthroughs.
//
// The renderer is the host's business and stays unset here.

#include <filesystem>

#include "app/command_line.h"
#include "platform/app/backend_set.h"

enum class RunPlace { Window, Headless };

engine::BackendSet MakeServiceBackends(const CommandLine& options, RunPlace place);

// The analytics log a run writes, or empty for none.
std::filesystem::path AnalyticsLogPath(const CommandLine& options, RunPlace place);
