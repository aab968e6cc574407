/*
 * Picks one job from the command line (level tool, usage, version, editor or game) and returns its
 * exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_run.h"
#include "app/version_text.h"
#include "editor/editor_window.h"
#include "leveltool/level_tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Tested before ParseCommandLine, so the level tool gets the arguments after "level" unparsed.
  if (!args.empty() && args.front() == "level")
    return RunLevelTool({args.begin() + 1, args.end()}, std::cout, std::cerr);
  const engine::Result<CommandLine> options = ParseCommandLine(args);
  if (!options) {
    std::cerr << "sprung: " << options.error() << " (see sprung --help)\n";
    return 2;
  }
  if (options->help) {
    // Flushing inside the condition makes a write that fails only when the buffer empties count
    // too, giving status 1.
    if (std::cout << UsageText() << std::flush) return 0;
    std::cerr << "sprung: cannot write the usage text\n";
    return 1;
  }
  if (options->version) {
    std::cout << VersionText(options->assetsPath);
    return 0;
  }
  if (!options->editPath.empty()) return RunEditor(options->editPath, *options, std::cout, std::cerr);
  return RunGame(*options, std::cout);
}
