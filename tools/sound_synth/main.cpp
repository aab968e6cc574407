#include <iostream>
#include <string>
#include <vector>

#include "sound_synth/command_line.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = sound_synth::RunCommandLine(args, std::cout, std::cerr);
  // A --stat listing piped into a full disk or a closed pipe is a failure too.
  if (!std::cout.flush()) return status == 0 ? sound_synth::kExitWriteFailed : status;
  return status;
}
