#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_run.h"
#include "app/version_text.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const CommandLineResult parsed = ParseCommandLine(args);
  if (!parsed.options) {
    std::cerr << "sprung: " << parsed.error << " (see sprung --help)\n";
    return 2;
  }
  if (parsed.options->help) {
    std::cout << UsageText();
    return 0;
  }
  if (parsed.options->version) {
    std::cout << VersionText(parsed.options->assetsPath);
    return 0;
  }
  return RunGame(*parsed.options, std::cout);
}
