#pragma once
// The options of the sprung command.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/render/graphics_api.h"

struct CommandLine {
  // Without a window even when a display is there; the autopilot plays.
  bool headless = false;
  // Levels to play before the run ends; 0 when not given: 7 headless, no
  // limit in a window (the run ends when the window closes).
  int levels = 0;
  int windowWidth = 720;  // pixels; portrait by default
  int windowHeight = 1280;
  // Renders one frame offscreen at screenshotAt seconds of game time into this
  // PNG and exits; the autopilot plays up to then. Needs no display.
  std::string screenshotPath;
  // The GL to draw with; unset: GL 3.3 core, or GL ES 3.0 where core cannot be had.
  std::optional<engine::GraphicsApi> graphicsApi;
  float screenshotAt = 3;
  uint64_t seed = 0;
  std::string prefsPath;     // empty: the user's data directory
  std::string levelSetPath;  // empty: the shipped level set
  std::string assetsPath;    // empty: looked for (see app/asset_paths.h)
  // Opens the level editor on this level file (made when it does not exist yet).
  std::string editPath;
  bool help = false;
  bool version = false;  // print the versions of the game and its libraries, and exit
  // Where the progression events go: empty for the default log in a window (and none headless),
  // a file, or nowhere with analyticsOff.
  std::string analyticsPath;
  bool analyticsOff = false;
  // Prints the funnel per level of the analytics log (analyticsReportPath, else analyticsPath,
  // else the default log) and exits.
  bool analyticsReport = false;
  std::string analyticsReportPath;
};

// The options `args` (the arguments after the program's name) ask for, or why
// they are refused, on one line naming the option at fault.
engine::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args);
// The levels a headless run plays: the option, or 7.
int HeadlessLevels(const CommandLine& options);
std::string UsageText();
