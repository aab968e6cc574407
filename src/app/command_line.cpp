#include "app/command_line.h"

#include <charconv>
#include <limits>

namespace {

template <class T>
bool ParseNumber(const std::string& text, T min, T& out) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < min) return false;
  out = value;
  return true;
}

}  // namespace

std::string UsageText() {
  return "usage: sprung [--headless] [--levels N] [--seed S] [--prefs PATH] [--level-set PATH] [--help]\n"
         "  --headless        play without a window (the only mode for now)\n"
         "  --levels N        play N levels, then stop (default 7)\n"
         "  --seed S          seed of the random source (default 0)\n"
         "  --prefs PATH      keep progress in PATH instead of the user's data directory\n"
         "  --level-set PATH  play the levels listed in PATH instead of the shipped ones\n"
         "  --help            show this text\n";
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      cl.help = true;
    } else if (arg == "--headless") {
      cl.headless = true;
    } else if (arg == "--levels") {
      if (!value(v) || !ParseNumber(v, 1, cl.levels))
        return {{}, "--levels takes a whole number of 1 or more"};
    } else if (arg == "--seed") {
      if (!value(v) || !ParseNumber<uint64_t>(v, 0, cl.seed))
        return {{}, "--seed takes a whole number of 0 or more"};
    } else if (arg == "--prefs") {
      if (!value(v) || v.empty()) return {{}, "--prefs takes a file path"};
      cl.prefsPath = v;
    } else if (arg == "--level-set") {
      if (!value(v) || v.empty()) return {{}, "--level-set takes a file path"};
      cl.levelSetPath = v;
    } else {
      return {{}, "unknown option '" + arg + "'"};
    }
  }
  return {cl, {}};
}
