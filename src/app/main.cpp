#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_run.h"
#include "editor/editor_window.h"
#include "leveltool/level_tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "level")
    return RunLevelTool({args.begin() + 1, args.end()}, std::cout, std::cerr);
  const engine::Result<CommandLine> options = ParseCommandLine(args);
  if (!options) {
    std::cerr << "sprung: " << options.error() << " (see sprung --help)\n";
    return 2;
  }
  if (options->help) {
    std::cout << UsageText();
    return 0;
  }
  if (!options->editPath.empty()) return RunEditor(options->editPath, *options, std::cout, std::cerr);
  return RunGame(*options, std::cout);
}
