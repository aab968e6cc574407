/*
 * Turns the program's arguments into a CommandLine, or into a one-line reason for refusing them.
 * ParseCommandLine walks the arguments once, and each option that needs a value pulls the next
 * argument through a small lambda. Numbers, sizes and seconds then go through strict helpers that
 * write their result only on success. Nothing here opens a file or acts on an option; the caller
 * reads the filled struct.
 */
#include "app/command_line.h"

#include <charconv>
#include <limits>

namespace {

// The whole text must be the number: "12" passes, while "12x", " 12" and "+12" are refused. `out`
// keeps its old value on failure.
template <class T>
bool ParseNumber(const std::string& text, T min, T& out) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Empty text and a number too big for T both come back as an error code; trailing characters
  // show as `ptr` stopping short of `end`.
  if (ec != std::errc() || ptr != end || value < min) return false;
  out = value;
  return true;
}

// "720x1280" -> 720, 1280; sizes from 64 to 8192 pixels.
bool ParseSize(const std::string& text, int& width, int& height) {
  // Splits at the first x, so in "720x12x80" the second part is "12x80", which ParseNumber
  // refuses.
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  // Parsed into locals so that a good width with a bad height, as in "720x10", changes neither
  // output.
  if (!ParseNumber(text.substr(0, x), 64, w) || !ParseNumber(text.substr(x + 1), 64, h)) return false;
  if (w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

// from_chars also reads "nan" and "inf". The negated comparison refuses NaN, which a plain `value
// < 0` would let through, and the upper limit refuses infinity.
bool ParseSeconds(const std::string& text, float& out) {
  float value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !(value >= 0) || value > 3600) return false;
  out = value;
  return true;
}

}  // namespace

int HeadlessLevels(const CommandLine& options) {
  return options.levels > 0 ? options.levels : 7;
}

// The defaults quoted here are plain text, so a change to CommandLine's initial values or to
// HeadlessLevels needs the same change here.
std::string UsageText() {
  return "usage: sprung [--headless] [--levels N] [--seed S] [--prefs PATH] [--level-set PATH]\n"
         "              [--window WxH] [--gl core|es] [--screenshot FILE [--at SECONDS]]\n"
         "              [--assets DIR] [--analytics PATH|off] [--analytics-report [PATH]]\n"
         "              [--edit FILE] [--help] [--version]\n"
         "       sprung level check|simulate|new ... (sprung level --help)\n"
         "  --headless        play without a window, even with a display; an autopilot plays\n"
         "                    (also what happens when no display can be opened)\n"
         "  --levels N        play N levels, then stop (default: 7 headless, no limit in a window)\n"
         "  --seed S          seed of the random source (default 0)\n"
         "  --prefs PATH      keep progress in PATH instead of the user's data directory\n"
         "  --level-set PATH  play the levels listed in PATH instead of the shipped ones\n"
         "  --window WxH      size of the window in pixels (default 720x1280)\n"
         "  --gl core|es      draw with GL 3.3 core or GL ES 3.0 (default: core, else ES)\n"
         "  --screenshot FILE render the game offscreen, write the frame at --at seconds of game\n"
         "                    time (default 3) to the PNG FILE, and exit; needs no display\n"
         "  --at SECONDS      when --screenshot takes its frame\n"
         "  --analytics PATH  record progression events in PATH (default in a window: the user's\n"
         "                    state directory; headless runs record only when given a PATH)\n"
         "  --analytics off   record nothing\n"
         "  --analytics-report [PATH]\n"
         "                    print how the recorded levels went (starts, fails, completes and\n"
         "                    completion rate per level) from PATH or the default log, and exit\n"
         "  --assets DIR      read the levels and sounds from DIR (default: SPRUNG_ASSETS, else\n"
         "                    ../share/sprung beside the program, else the source tree)\n"
         "  --edit FILE       open the level editor on the level file FILE (a new level if it\n"
         "                    does not exist yet)\n"
         "  --help            show this text\n"
         "  --version         show the versions of the game and of its libraries\n";
}

// The first bad argument ends the parse, even after --help. A repeated option overwrites its
// earlier value.
engine::Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
  using Parsed = engine::Result<CommandLine>;
  CommandLine cl;
  bool atGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Captures `i` by reference: taking a value also moves the loop past it, so it isn't read as
    // an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      cl.help = true;
    } else if (arg == "--version") {
      cl.version = true;
    } else if (arg == "--assets") {
      if (!value(v) || v.empty()) return Parsed::Fail("--assets takes a folder");
      cl.assetsPath = v;
    } else if (arg == "--headless") {
      cl.headless = true;
    } else if (arg == "--levels") {
      // The minimum of 1 keeps 0 free to mean "not given", which HeadlessLevels relies on.
      if (!value(v) || !ParseNumber(v, 1, cl.levels))
        return Parsed::Fail("--levels takes a whole number of 1 or more");
    } else if (arg == "--seed") {
      // T is named because the literal 0 would deduce int against the uint64_t seed. Being
      // unsigned, it makes from_chars refuse a minus sign.
      if (!value(v) || !ParseNumber<uint64_t>(v, 0, cl.seed))
        return Parsed::Fail("--seed takes a whole number of 0 or more");
    } else if (arg == "--prefs") {
      if (!value(v) || v.empty()) return Parsed::Fail("--prefs takes a file path");
      cl.prefsPath = v;
    } else if (arg == "--level-set") {
      if (!value(v) || v.empty()) return Parsed::Fail("--level-set takes a file path");
      cl.levelSetPath = v;
    } else if (arg == "--edit") {
      if (!value(v) || v.empty()) return Parsed::Fail("--edit takes a level file path");
      cl.editPath = v;
    } else if (arg == "--window") {
      if (!value(v) || !ParseSize(v, cl.windowWidth, cl.windowHeight))
        return Parsed::Fail("--window takes a size WxH, each from 64 to 8192 pixels (720x1280, say)");
    } else if (arg == "--gl") {
      if (!value(v) || !(cl.graphicsApi = engine::ParseGraphicsApi(v)))
        return Parsed::Fail("--gl takes core (GL 3.3 core) or es (GL ES 3.0)");
    } else if (arg == "--screenshot") {
      if (!value(v) || v.empty()) return Parsed::Fail("--screenshot takes a file path");
      cl.screenshotPath = v;
    } else if (arg == "--at") {
      if (!value(v) || !ParseSeconds(v, cl.screenshotAt))
        return Parsed::Fail("--at takes seconds of game time, from 0 to 3600");
      atGiven = true;
    } else if (arg == "--analytics") {
      if (!value(v) || v.empty()) return Parsed::Fail("--analytics takes a file path or off");
      // Both fields are set each time, so a later path undoes an earlier "off".
      cl.analyticsOff = v == "off";
      cl.analyticsPath = cl.analyticsOff ? "" : v;
    } else if (arg == "--analytics-report") {
      cl.analyticsReport = true;
      // The path is optional: a following option is not one.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) cl.analyticsReportPath = args[++i];
    } else {
      return Parsed::Fail("unknown option '" + arg + "'");
    }
  }
  // Checked after the loop so --at may come before --screenshot. The flag is needed because
  // screenshotAt's default of 3 looks the same as a given 3.
  if (atGiven && cl.screenshotPath.empty()) return Parsed::Fail("--at goes with --screenshot FILE");
  return Parsed::Ok(cl);
}
