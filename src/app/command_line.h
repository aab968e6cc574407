#pragma once
// The options of the sprung command.

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  bool headless = true;
  int levels = 7;  // levels to play before the run ends
  uint64_t seed = 0;
  std::string prefsPath;     // empty: the user's data directory
  std::string levelSetPath;  // empty: the shipped level set
  bool help = false;
};

struct CommandLineResult {
  std::optional<CommandLine> options;  // empty when the arguments were refused
  std::string error;                   // why, on one line
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
