/*
 * Turns JSON level files and level sets into checked descriptions, or into error lines of the form
 * "path: field: reason". The text is read under a size cap, parsed while a callback watches for
 * repeated fields, then passed field by field through a Checker that keeps only its first error. A
 * level stops at its first problem, whereas a set whose outer shape is right gathers one line per
 * bad entry and loads the listed levels to check them. The track has to be read before any
 * position is tested, because spawn points, finish line and springs are measured against it.
 */
#include "scene/level_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "race/level_behaviour.h"

namespace fs = std::filesystem;

namespace {

// Ordered, so that "the first problem" is the first one in the file as the
// author wrote it.
using Json = nlohmann::ordered_json;

// A level file is a few kilobytes; anything near this size is the wrong file,
// and reading it whole would only waste memory.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
constexpr const char* kWholeFile = "(file)";
// Values echoed back in an error are cut to this many characters, so that a
// huge array still gives a readable line.
constexpr std::size_t kMaxShownLength = 40;

// Bounds of a number field. Every bound keeps the value well inside float
// precision, and far beyond anything a level of a phone race needs, so only
// mistakes are refused.
struct Bounds {
  double min;
  double max;
  // False means that min itself is accepted; max is included either way.
  bool minExclusive = false;
};
constexpr double kMaxDistance = 10000;
constexpr Bounds kLength{0, kMaxDistance};
// Zero is refused here but accepted by kLength, so a gap or a side wall may measure 0 while a
// platform's width may not.
constexpr Bounds kSize{0, kMaxDistance, true};
constexpr Bounds kCoordinate{-kMaxDistance, kMaxDistance};
constexpr Bounds kParticleRate{0, 1000};
constexpr Bounds kYaw{-180, 180};
// Beyond 90 degrees a launch could point backwards along the track.
constexpr Bounds kJumpAngle{0, 90};
constexpr Bounds kResetDelay{0, 60};
constexpr Bounds kSpeed{0, 100, true};
constexpr Bounds kMultiplier{0, 10};
constexpr Bounds kProbability{0, 1};
// Checked before CheckFinish divides the slot row by the runner count, so that divisor is never
// zero.
constexpr int kMinRunners = 2;
constexpr int kMaxRunners = 10;

// Shortest text that reads back as the same value: 4.9f prints "4.9", not
// "4.900000095".
template <typename Number>
std::string Text(Number value) {
  char buffer[64];
  // to_chars writes no terminator, so the string is built from the two pointers. The longest
  // integer or shortest-form double fits easily in 64 characters, which leaves "?" as a mere
  // fallback.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, end) : std::string("?");
}

// A value the checks computed, such as a row's width: shown to four decimals,
// so 0.7 x 9 in single precision reads "6.3".
std::string Computed(float value) {
  // A float of 6.2999997 scales to 62999.997, rounds to 63000 and divides back to 6.3.
  return Text(std::round(static_cast<double>(value) * 1e4) / 1e4);
}

// Compact JSON text of any value for use in an error. Broken UTF-8 is replaced instead of making
// dump throw while an error is being reported.
std::string Shown(const Json& value) {
  // ASCII-only, so cutting it never splits a character.
  std::string text = value.dump(-1, ' ', true, Json::error_handler_t::replace);
  // Three places are kept for the dots: a text of 50 characters becomes its first 37 plus "...",
  // which is 40 again.
  if (text.size() > kMaxShownLength) text = text.substr(0, kMaxShownLength - 3) + "...";
  return text;
}

// Goes through JSON so that quotes and backslashes in a path come out escaped. A long path is cut
// like any other value and then ends in dots, without its closing quote.
std::string Quoted(const std::string& text) {
  return Shown(Json(text));
}

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // A plain char may be signed; without the cast, the bytes of UTF-8 letters would be negative,
    // compare below 0x20 and be refused.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

// Keeps the promise of one line per error, whatever a path or a parser
// message holds.
std::string OneLine(std::string text) {
  // Line breaks become "?" too, so text meant to span several lines has to be joined after its
  // lines were built, as ReadLevelSet does.
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) c = '?';
  }
  return text;
}

std::string Line(const fs::path& file, std::string_view field, const std::string& reason) {
  // The whole line is cleaned, not just the reason, because field names are taken from the file as
  // well and may hold escaped control characters.
  return OneLine(file.string() + ": " + std::string(field) + ": " + reason);
}

// The top level has an empty parent and gets no leading dot: "" with "track" gives "track", and
// "track" with "floorWidth" gives "track.floorWidth".
std::string Child(const std::string& parent, std::string_view key) {
  return parent.empty() ? std::string(key) : parent + "." + std::string(key);
}

// Indices count from 0, so "springs" with 2 names the third spring as "springs[2]".
std::string Element(const std::string& parent, std::size_t index) {
  return parent + "[" + std::to_string(index) + "]";
}

template <typename T>
Result<T> Failure(std::string error) {
  // The text must not be empty: ReadLevelSet takes an empty error from ReadLevel to mean that the
  // level is good.
  Result<T> result;
  result.error = std::move(error);
  return result;
}

template <typename T>
Result<T> Success(T value) {
  Result<T> result;
  result.value = std::move(value);
  return result;
}

// Reading the file -----------------------------------------------------------

// The file's bytes, or why there are none.
std::string ReadText(const fs::path& path, std::string& text) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // A missing file may set ec as well, so the type is tested first to give the plainer message.
  if (status.type() == fs::file_type::not_found) return "does not exist";
  if (ec) return "cannot be read: " + ec.message();
  if (fs::is_directory(status)) return "is a directory, not a file";
  // A pipe or a device would block or never end.
  if (!fs::is_regular_file(status)) return "is not a regular file";
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return "cannot be read: " + ec.message();
  const std::string tooLarge = "is larger than " + std::to_string(kMaxFileBytes) + " bytes";
  // Refuses a large file before it is opened; the read loop repeats the test on the bytes that
  // really arrive.
  if (size > kMaxFileBytes) return tooLarge;

  // Cleared so that the message after a failed fopen cannot stem from an earlier call.
  errno = 0;
  struct Closer {
    // unique_ptr runs this on every return below, and only for a non-null pointer, so a failed
    // fopen never reaches fclose.
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  const std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) return "cannot be read: " + std::generic_category().message(errno);
  text.clear();
  char buffer[8192];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    text.append(buffer, count);
    // The file may have grown since its size was taken.
    if (text.size() > kMaxFileBytes) return tooLarge;
  }
  // fread gives 0 both at the end of the file and on an error, so only ferror can tell a complete
  // text from a broken read.
  if (std::ferror(file.get())) return "cannot be read: " + std::generic_category().message(errno);
  // An empty reason means success. An empty file gets this far too and is then refused by the
  // parser.
  return {};
}

// Notes the first field that appears twice in one object. The parser itself
// keeps only the last of them, which would hide the author's mistake.
class DuplicateFields {
 public:
  // Follows the parser with one frame per open object or array. It returns true in every case,
  // which tells the parser to keep the value, so watching leaves the document unchanged.
  bool Observe(Json::parse_event_t event, const Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        frames_.push_back({false, 0, {}, {}});
        break;
      case Json::parse_event_t::array_start:
        frames_.push_back({true, 0, {}, {}});
        break;
      case Json::parse_event_t::key:
        if (!frames_.empty() && parsed.is_string()) {
          Frame& top = frames_.back();
          // Stored before the test, because CurrentPath reads the key from the frame.
          top.key = parsed.get<std::string>();
          // insert reports false for a key this object already holds. A second "floorWidth" inside
          // "track" is recorded as "track.floorWidth"; the same name in two different objects is
          // no duplicate, as each frame has its own set.
          if (!top.keys.insert(top.key).second && first_.empty()) first_ = CurrentPath();
        }
        break;
      case Json::parse_event_t::value:
        NextElement();
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        // The closed container is removed first, so that NextElement advances the array around it
        // and not the container itself. When the first object in "springs" closes, the index of
        // that array goes from 0 to 1.
        if (!frames_.empty()) frames_.pop_back();
        NextElement();
        break;
    }
    return true;
  }

  const std::string& first() const { return first_; }

 private:
  // One open object or array. An array uses index, an object uses key and keys; the members of the
  // other kind stay at their starting values.
  struct Frame {
    bool array;
    std::size_t index;
    std::string key;
    std::set<std::string> keys;
  };

  void NextElement() {
    // Does nothing inside an object, or once the outermost value has closed and no frame is left.
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
  }

  std::string CurrentPath() const {
    std::string path;
    // Builds the path from the outermost frame inwards: a frame with key "springs", one with index
    // 1 and one with key "yaw" give "springs[1].yaw".
    for (const Frame& frame : frames_)
      path = frame.array ? Element(path, frame.index) : Child(path, frame.key);
    return path;
  }

  // Outermost container first; the last frame is the one being parsed.
  std::vector<Frame> frames_;
  std::string first_;
};

// The file's JSON document, or one error line.
std::optional<Json> ReadDocument(const fs::path& path, std::string& error) {
  std::string text;
  // The three failures below set error and give nullopt; on success error is left as the caller
  // passed it.
  if (std::string reason = ReadText(path, text); !reason.empty()) {
    error = Line(path, kWholeFile, reason);
    return std::nullopt;
  }
  DuplicateFields duplicates;
  Json document;
  // Held back instead of being returned from the handler, so that a duplicate found before the
  // syntax error can be reported in its place.
  std::string parseError;
  try {
    document = Json::parse(text, [&duplicates](int, Json::parse_event_t event, Json& parsed) {
      return duplicates.Observe(event, parsed);
    });
  } catch (const Json::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag.
    std::string_view what = e.what();
    if (const auto tagEnd = what.find("] "); tagEnd != std::string_view::npos) what.remove_prefix(tagEnd + 2);
    // Copied while still in the handler, because the view points into the exception's own message.
    parseError = "not valid JSON: " + std::string(what);
    // The parser quotes the bytes it stopped at, which may be broken UTF-8.
    for (char& ch : parseError)
      if (static_cast<unsigned char>(ch) >= 0x80) ch = '?';
  }
  // A duplicate seen before a syntax error comes first in the file.
  if (!duplicates.first().empty()) {
    error = Line(path, duplicates.first(), "appears more than once; each field may be given only once");
    return std::nullopt;
  }
  if (!parseError.empty()) {
    error = Line(path, kWholeFile, parseError);
    return std::nullopt;
  }
  return document;
}

// Checking fields ------------------------------------------------------------

// Checks values of one file and keeps the first problem as its error line.
class Checker {
 public:
  explicit Checker(fs::path file) : file_(std::move(file)) {}

  // Gives false so that a check can end in "return Fail(...)" and break an && chain. Later calls
  // leave the first line in place, and an empty field is shown as "(file)".
  bool Fail(const std::string& field, const std::string& reason) {
    if (error_.empty()) error_ = Line(file_, field.empty() ? kWholeFile : field, reason);
    return false;
  }

  // Empty until Fail has been called, which is how callers that do not look at the return values
  // detect a problem.
  const std::string& error() const { return error_; }

  // `value` must be an object holding every required field and no field
  // outside the two lists. `path` is empty for the top level.
  bool Fields(const Json& value, const std::string& path, std::initializer_list<std::string_view> required,
              std::initializer_list<std::string_view> optional) {
    if (!value.is_object())
      return Fail(path, std::string(path.empty() ? "must be a JSON object" : "must be an object") + ", got " +
                            Shown(value));
    // Unknown fields are looked for before missing ones, so a misspelt "floorWdth" is reported
    // under the name the author typed and not as an absent "floorWidth".
    for (const auto& [key, item] : value.items()) {
      // The key is captured through an initialiser because lambdas cannot capture a structured
      // binding directly before C++20.
      const auto known = [&key = key](std::string_view name) { return name == key; };
      if (std::none_of(required.begin(), required.end(), known) &&
          std::none_of(optional.begin(), optional.end(), known)) {
        std::string names;
        for (const auto list : {required, optional})
          for (std::string_view name : list)
            names += (names.empty() ? "" : ", ") + std::string(name);
        return Fail(Child(path, key), "unknown field; the fields here are " + names);
      }
    }
    for (std::string_view name : required)
      if (!value.contains(name)) return Fail(Child(path, name), "missing required field");
    // From here on callers may use at() on the required fields, which would throw for an absent
    // one.
    return true;
  }

  bool NumberValue(const Json& value, const std::string& field, Bounds bounds, float& out) {
    if (!value.is_number()) return Fail(field, "must be a number, got " + Shown(value));
    const double number = value.get<double>();
    // Written as negated comparisons so that a NaN, which fails every comparison, would be refused
    // too. Under kSize 0 is refused and 0.001 passes; under kLength 0 passes.
    if (bounds.minExclusive ? !(number > bounds.min) : !(number >= bounds.min)) {
      return Fail(field, bounds.minExclusive
                             ? "must be a number greater than " + Text(bounds.min) + ", got " + Shown(value)
                             : "must be a number of " + Text(bounds.min) + " or more, got " + Shown(value));
    }
    if (!(number <= bounds.max))
      return Fail(field, "must be a number of " + Text(bounds.max) + " or less, got " + Shown(value));
    // Narrowed only after the checks were made in double: 10000.0001 is refused, although as a
    // float it would round to 10000 and pass.
    out = static_cast<float>(number);
    return true;
  }

  bool WholeNumberValue(const Json& value, const std::string& field, std::int64_t& out) {
    // 4.0 is refused as well, because the parser stores a number with a decimal point as floating
    // point.
    if (!value.is_number_integer()) return Fail(field, "must be a whole number, got " + Shown(value));
    // Above the signed range only as an unsigned number, and then far out of
    // any range asked for here.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      // Clamped, since a plain conversion would wrap: 18446744073709551615 would turn into -1 and
      // the range error would be decided on the wrong number.
      out = std::numeric_limits<std::int64_t>::max();
    } else {
      out = value.get<std::int64_t>();
    }
    return true;
  }

  // Absent optional fields keep `out` as it is; Fields has already refused a
  // missing required one.
  bool Number(const Json& object, const std::string& path, std::string_view key, Bounds bounds, float& out) {
    return !object.contains(key) || NumberValue(object.at(key), Child(path, key), bounds, out);
  }

  bool Integer(const Json& object, const std::string& path, std::string_view key, int min, int max,
               int& out) {
    if (!object.contains(key)) return true;
    const std::string field = Child(path, key);
    const Json& value = object.at(key);
    std::int64_t number = 0;
    if (!WholeNumberValue(value, field, number)) return false;
    // Compared in 64 bits, before the cast to int: 4294967298 could become 2 as an int and pass
    // for a valid runner count.
    if (number < min || number > max)
      return Fail(field,
                  "must be a whole number from " + Text(min) + " to " + Text(max) + ", got " + Shown(value));
    out = static_cast<int>(number);
    return true;
  }

  bool Boolean(const Json& object, const std::string& path, std::string_view key, bool& out) {
    if (!object.contains(key)) return true;
    const Json& value = object.at(key);
    if (!value.is_boolean()) return Fail(Child(path, key), "must be true or false, got " + Shown(value));
    out = value.get<bool>();
    return true;
  }

  bool Name(const Json& object, const std::string& path, std::string_view key, std::string& out) {
    if (!object.contains(key)) return true;
    const std::string field = Child(path, key);
    const Json& value = object.at(key);
    if (!value.is_string()) return Fail(field, "must be a string, got " + Shown(value));
    // Refers to the string inside the document, without a copy; out receives it only after the
    // checks have passed.
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty()) return Fail(field, "must not be empty");
    if (HasControlCharacter(text))
      return Fail(field, "must not contain control characters, got " + Shown(value));
    out = text;
    return true;
  }

  bool Vector3(const Json& object, const std::string& path, std::string_view key, Bounds bounds,
               engine::Vector3& out) {
    if (!object.contains(key)) return true;
    const std::string field = Child(path, key);
    const Json& value = object.at(key);
    if (!value.is_array() || value.size() != 3)
      return Fail(field, "must be an array of 3 numbers [x, y, z], got " + Shown(value));
    // Writes straight into out, so after a failure it may hold a mix of old and new parts. Callers
    // have to drop the whole description then, as ReadLevel does.
    for (std::size_t i = 0; i < 3; ++i)
      if (!NumberValue(value[i], Element(field, i), bounds, out[static_cast<int>(i)])) return false;
    return true;
  }

  bool Range(const Json& object, const std::string& path, std::string_view key, Bounds bounds,
             engine::Vector2& out) {
    if (!object.contains(key)) return true;
    const std::string field = Child(path, key);
    const Json& value = object.at(key);
    if (!value.is_array() || value.size() != 2)
      return Fail(field, "must be an array of 2 numbers [lowest, highest], got " + Shown(value));
    // Read into a local pair first, so that out keeps its former values when an element or the
    // order of the two is refused.
    engine::Vector2 range{0.0f, 0.0f};
    if (!NumberValue(value[0], Element(field, 0), bounds, range.x) ||
        !NumberValue(value[1], Element(field, 1), bounds, range.y))
      return false;
    // Equal ends are accepted: [5, 5] is a range of a single value.
    if (range.x > range.y) return Fail(field, "the lowest must not exceed the highest, got " + Shown(value));
    out = range;
    return true;
  }

 private:
  fs::path file_;
  std::string error_;
};

// Level files ----------------------------------------------------------------

// Where the pieces of the track lie along z, in single precision like the
// scene that is built from them.
struct Extents {
  float startingBack;
  float floorEnd;
  float endingStart;
  float endingEnd;

  // The starting platform ends and the floor begins at z = 0. Lengths of 5 for the start, 60 for
  // the floor, 8 for the offset and 12 for the end give edges at -5, 60, 68 and 80, with a gap
  // between 60 and 68.
  explicit Extents(const LevelTrack& t)
      : startingBack(-t.startingPlatformLength),
        floorEnd(t.FloorLength),
        endingStart(t.FloorLength + t.EndingPlatformOffset),
        endingEnd(t.FloorLength + t.EndingPlatformOffset + t.endingPlatformLength) {}
};

// Half the track's width at `z`, or nothing where there is no platform there.
std::optional<float> HalfWidthAt(const LevelTrack& track, float z) {
  const Extents e(track);
  // Marks "no platform found", as no real half-width is negative.
  float half = -1;
  // The edges belong to both neighbours, and the wider piece counts where they meet: at z = 0, a
  // start 6 wide and a floor 4 wide give a half-width of 3.
  if (z >= e.startingBack && z <= 0) half = std::max(half, track.startingPlatformWidth * 0.5f);
  if (z >= 0 && z <= e.floorEnd) half = std::max(half, track.floorWidth * 0.5f);
  if (z >= e.endingStart && z <= e.endingEnd) half = std::max(half, track.endingPlatformWidth * 0.5f);
  if (half < 0) return std::nullopt;
  return half;
}

std::string Span(float from, float to) {
  return "from " + Computed(from) + " to " + Computed(to);
}

// Relies on ReadLevel having checked the top-level fields first, because at() throws if "track" is
// absent.
bool ReadTrack(Checker& c, const Json& level, LevelTrack& t) {
  const std::string p = "track";
  if (!c.Fields(
          level.at(p), p,
          {"floorLength", "endingPlatformOffset", "floorWidth", "sideWallHeight", "startingPlatformLength",
           "startingPlatformWidth", "endingPlatformLength", "endingPlatformWidth"},
          {"horizontalScale", "verticalAdd", "emissionAreaRate"}))
    return false;
  const Json& j = level.at(p);
  // Each && stops at the first bad field, in the order written here and not in that of the file.
  // The last three fields are optional and keep the defaults of LevelTrack when absent.
  return c.Number(j, p, "floorLength", kLength, t.FloorLength) &&
         c.Number(j, p, "endingPlatformOffset", kLength, t.EndingPlatformOffset) &&
         c.Number(j, p, "floorWidth", kSize, t.floorWidth) &&
         c.Number(j, p, "sideWallHeight", kLength, t.sideWallHeight) &&
         c.Number(j, p, "startingPlatformLength", kSize, t.startingPlatformLength) &&
         c.Number(j, p, "startingPlatformWidth", kSize, t.startingPlatformWidth) &&
         c.Number(j, p, "endingPlatformLength", kSize, t.endingPlatformLength) &&
         c.Number(j, p, "endingPlatformWidth", kSize, t.endingPlatformWidth) &&
         c.Number(j, p, "horizontalScale", kLength, t.HorizontalScale) &&
         c.Number(j, p, "verticalAdd", kLength, t.VerticalAdd) &&
         c.Number(j, p, "emissionAreaRate", kParticleRate, t.EmissionAreaRate);
}

// Needs the track, the runner count and midSpawnPos to have been read already.
bool CheckStart(Checker& c, const LevelDescription& d) {
  const Extents e(d.track);
  const float half = d.track.startingPlatformWidth * 0.5f;
  const engine::Vector3 spawn = d.midSpawnPos;
  // Both edges of the platform are allowed, z = 0 included.
  if (spawn.z < e.startingBack || spawn.z > 0)
    return c.Fail("midSpawnPos[2]", "must lie on the starting platform (z " + Span(e.startingBack, 0) +
                                        "), got " + Text(spawn.z));
  if (std::abs(spawn.x) > half)
    return c.Fail("midSpawnPos[0]",
                  "must lie on the starting platform (x " + Span(-half, half) + "), got " + Text(spawn.x));
  // The row of runners is centred on x = 0 whatever the spawn point's x.
  const float row = LevelBehaviour::kLaneSpacing * static_cast<float>(d.runnerCount - 1);
  // n runners have n - 1 gaps between them: with a spacing of 0.7, ten runners need 6.3, so a
  // platform 6 wide is refused. Only the distance between the outer lanes counts, not the width of
  // a runner.
  if (row > d.track.startingPlatformWidth)
    return c.Fail("runnerCount", Text(d.runnerCount) + " runners stand in a row " + Computed(row) +
                                     " wide (" + Text(LevelBehaviour::kLaneSpacing) +
                                     " between lanes), wider than track.startingPlatformWidth (" +
                                     Text(d.track.startingPlatformWidth) + ")");
  return true;
}

// Covers both the slot row and the finish line, so both must have been read, along with the track
// and the runner count.
bool CheckFinish(Checker& c, const LevelDescription& d) {
  const Extents e(d.track);
  const float half = d.track.endingPlatformWidth * 0.5f;
  const engine::Vector3 anchor = d.endingSpawnPos;
  if (anchor.z < e.endingStart || anchor.z > e.endingEnd)
    return c.Fail("endingSpawnPos[2]", "must lie on the ending platform (z " +
                                           Span(e.endingStart, e.endingEnd) + "), got " + Text(anchor.z));
  const float n = static_cast<float>(d.runnerCount);
  // The row width is split into n shares, and the outermost slots lie n - 1 shares apart, half of
  // that on each side. A row width of 6 with 4 runners gives 1.5 x 3 / 2 = 2.25.
  const float rowHalf = LevelBehaviour::kSlotRowWidth / n * (n - 1) * 0.5f;
  // The row is symmetric about its anchor, so one test on the absolute value covers both sides: an
  // anchor at x = -1 with a half row of 2.25 reaches 3.25 from the centre.
  if (std::abs(anchor.x) + rowHalf > half)
    return c.Fail("endingSpawnPos[0]", "the row of " + Text(d.runnerCount) +
                                           " finish slots centred here spans x " +
                                           Span(anchor.x - rowHalf, anchor.x + rowHalf) +
                                           ", off the ending platform (x " + Span(-half, half) + ")");
  const LevelFinishLine& line = d.finishLine;
  if (line.z < e.endingStart || line.z > e.endingEnd)
    return c.Fail("finishLine.z", "must lie on the ending platform (z " + Span(e.endingStart, e.endingEnd) +
                                      "), got " + Text(line.z));
  // A finish line has a z and a size but no x, so the full widths are compared without an offset.
  if (line.size.x < d.track.endingPlatformWidth)
    return c.Fail("finishLine.size[0]",
                  "must be at least track.endingPlatformWidth (" + Text(d.track.endingPlatformWidth) +
                      ") so that no runner can pass beside the line, got " + Text(line.size.x));
  return true;
}

// Tests z before x, because the width allowed depends on which platform lies at that z. The height
// y is not compared with the track, and only the position counts, not the extent of what stands
// there.
bool CheckOnTrack(Checker& c, const LevelTrack& track, const std::string& field,
                  const engine::Vector3& position) {
  const std::optional<float> half = HalfWidthAt(track, position.z);
  if (!half) {
    const Extents e(track);
    std::string where = "z " + Span(e.startingBack, e.endingEnd);
    // The gap is mentioned only if there is one; with an offset of 0 the floor meets the ending
    // platform and each z in between is valid.
    if (e.endingStart > e.floorEnd) where += ", not over the gap " + Span(e.floorEnd, e.endingStart);
    return c.Fail(Element(field, 2), "must lie on the track (" + where + "), got " + Text(position.z));
  }
  if (std::abs(position.x) > *half)
    return c.Fail(Element(field, 0), "must lie within the track's width at z = " + Text(position.z) + " (x " +
                                         Span(-*half, *half) + "), got " + Text(position.x));
  return true;
}

// The test for "isEndingSpring" has to precede Fields, which would otherwise call it an unknown
// field without giving the reason.
bool ReadSpring(Checker& c, const Json& value, const std::string& p, bool tutorial, LevelSpring& s) {
  // Rivals never lock onto the tutorial spring, so as an ending spring it
  // would be a destination they can never leave.
  if (tutorial && value.is_object() && value.contains("isEndingSpring"))
    return c.Fail(Child(p, "isEndingSpring"),
                  "not allowed here: the tutorial spring is never an ending spring");
  if (tutorial ? !c.Fields(value, p, {"position"}, {"yaw", "maxJumpAngle", "resetDelay"})
               : !c.Fields(value, p, {"position"}, {"yaw", "maxJumpAngle", "resetDelay", "isEndingSpring"}))
    return false;
  // For the tutorial spring the last call finds no such key, so IsEndingSpring keeps its default.
  return c.Vector3(value, p, "position", kCoordinate, s.position) && c.Number(value, p, "yaw", kYaw, s.yaw) &&
         c.Number(value, p, "maxJumpAngle", kJumpAngle, s.MaxJumpAngle) &&
         c.Number(value, p, "resetDelay", kResetDelay, s.resetDelay) &&
         c.Boolean(value, p, "isEndingSpring", s.IsEndingSpring);
}

bool ReadSprings(Checker& c, const Json& level, LevelDescription& d) {
  // Leaving "springs" out is accepted, but an empty array is not: none_of is true for an empty
  // list, so the ending-spring check below refuses it.
  if (level.contains("springs")) {
    const Json& springs = level.at("springs");
    if (!springs.is_array()) return c.Fail("springs", "must be an array of springs, got " + Shown(springs));
    for (std::size_t i = 0; i < springs.size(); ++i) {
      LevelSpring spring;
      const std::string p = Element("springs", i);
      // The fields are read before the place is tested, so CheckOnTrack works on a complete
      // position. A problem there is reported as, for example, "springs[1].position[2]".
      if (!ReadSpring(c, springs[i], p, false, spring) ||
          !CheckOnTrack(c, d.track, Child(p, "position"), spring.position))
        return false;
      d.springs.push_back(spring);
    }
    // Rivals head for the nearest ending spring; without one they stand still.
    if (std::none_of(d.springs.begin(), d.springs.end(),
                     [](const LevelSpring& s) { return s.IsEndingSpring; }))
      return c.Fail("springs",
                    "must hold at least one spring with \"isEndingSpring\": true, where the rivals head");
  }
  if (level.contains("tutorialSpring")) {
    LevelSpring spring;
    if (!ReadSpring(c, level.at("tutorialSpring"), "tutorialSpring", true, spring) ||
        !CheckOnTrack(c, d.track, "tutorialSpring.position", spring.position))
      return false;
    d.tutorialSpring = spring;
  }
  return true;
}

bool ReadRivals(Checker& c, const Json& level, LevelDescription& d) {
  if (!level.contains("rivals")) return true;
  const std::string p = "rivals";
  const Json& j = level.at(p);
  if (!c.Fields(j, p, {"randomSpeedRange", "playerRange", "speedSlowMultiplier", "speedFastMultiplier"},
                {"useNearbySpringProc", "waitForSpringIfOccupiedProc"}))
    return false;
  // Filled locally and handed to d only at the end, so d.rivals is set only if the whole block
  // passed. The two optional probabilities keep their defaults when absent.
  LevelRivals r;
  if (!c.Range(j, p, "randomSpeedRange", kSpeed, r.randomSpeedRange) ||
      !c.Number(j, p, "playerRange", kLength, r.playerRange) ||
      !c.Number(j, p, "speedSlowMultiplier", kMultiplier, r.speedSlowMultiplier) ||
      !c.Number(j, p, "speedFastMultiplier", kMultiplier, r.speedFastMultiplier) ||
      !c.Number(j, p, "useNearbySpringProc", kProbability, r.useNearbySpringProc) ||
      !c.Number(j, p, "waitForSpringIfOccupiedProc", kProbability, r.waitForSpringIfOccupiedProc))
    return false;
  d.rivals = r;
  return true;
}

Result<LevelDescription> ReadLevel(const fs::path& path) {
  std::string error;
  const std::optional<Json> document = ReadDocument(path, error);
  if (!document) return Failure<LevelDescription>(error);
  const Json& j = *document;
  Checker c(path);
  LevelDescription d;
  // The order matters. Fields comes first so that at() may be used on "track" and "finishLine";
  // the runner count and the track come before CheckStart and CheckFinish, which calculate with
  // them; springs are placed on a track that has passed its checks. As && stops at the first
  // failure, no later step sees a refused value.
  const bool ok = c.Fields(j, "",
                           {"name", "runnerCount", "centerPlayerOnStartLane", "track", "midSpawnPos",
                            "endingSpawnPos", "finishLine"},
                           {"springs", "tutorialSpring", "rivals"}) &&
                  c.Name(j, "", "name", d.name) &&
                  c.Integer(j, "", "runnerCount", kMinRunners, kMaxRunners, d.runnerCount) &&
                  c.Boolean(j, "", "centerPlayerOnStartLane", d.centerPlayerOnStartLane) &&
                  ReadTrack(c, j, d.track) && c.Vector3(j, "", "midSpawnPos", kCoordinate, d.midSpawnPos) &&
                  CheckStart(c, d) && c.Vector3(j, "", "endingSpawnPos", kCoordinate, d.endingSpawnPos) &&
                  c.Fields(j.at("finishLine"), "finishLine", {"z", "size"}, {}) &&
                  c.Number(j.at("finishLine"), "finishLine", "z", kCoordinate, d.finishLine.z) &&
                  c.Vector3(j.at("finishLine"), "finishLine", "size", kSize, d.finishLine.size) &&
                  CheckFinish(c, d) && ReadSprings(c, j, d) && ReadRivals(c, j, d);
  // Each false in the chain goes back to a call of Fail, so the error is not empty here.
  if (!ok) return Failure<LevelDescription>(c.error());
  return Success(std::move(d));
}

// Level sets -----------------------------------------------------------------

// True when `path` lies strictly below `folder`; both are already resolved.
bool IsInside(const fs::path& path, const fs::path& folder) {
  // Compares whole parts and not characters, so "/levels-old/a.json" does not count as lying
  // inside "/levels".
  auto part = path.begin();
  for (const fs::path& folderPart : folder) {
    if (folderPart.empty()) continue;  // the trailing separator of "a/b/"
    if (part == path.end() || *part != folderPart) return false;
    ++part;
  }
  // Something has to be left after the folder's own parts: the folder is not inside itself, and
  // "a/b/" measured against "a/b" leaves only an empty part.
  return part != path.end() && !part->empty();
}

// Checks one entry of "levels" and gives its error line, if any. `joined`
// receives the entry joined with the folder and `resolved` its real path.
std::string CheckEntry(const fs::path& setPath, const std::string& field, const Json& entry,
                       const fs::path& folder, const fs::path& realFolder, fs::path& joined,
                       fs::path& resolved) {
  // Each entry gets its own Checker, because a shared one would keep the first entry's error and
  // hide those of the rest.
  Checker c(setPath);
  if (!entry.is_string()) {
    c.Fail(field, "must be the path of a level file relative to the level set's folder, got " + Shown(entry));
    return c.error();
  }
  const auto& text = entry.get_ref<const std::string&>();
  const fs::path relative(text);
  if (text.empty()) {
    c.Fail(field, "must not be empty");
  } else if (HasControlCharacter(text)) {
    c.Fail(field, "must not contain control characters, got " + Shown(entry));
  } else if (relative.has_root_path()) {
    // Joining a rooted path with the folder would drop the folder altogether.
    c.Fail(field, "must be relative to the level set's folder, got " + Shown(entry));
  } else if (std::any_of(relative.begin(), relative.end(),
                         [](const fs::path& part) { return part == ".."; })) {
    // The path is compared part by part, so a file name such as "a..b.json" is still allowed.
    c.Fail(field,
           "must not contain \"..\": level files stay inside the level set's folder, got " + Shown(entry));
  }
  // Returns before the file system is asked about an entry whose form is already wrong.
  if (!c.error().empty()) return c.error();

  // Tidies by text alone: "levels/./a.json" becomes "levels/a.json". This form is stored in the
  // set, while the resolved one serves only for comparisons.
  joined = folder.empty() ? relative : (folder / relative).lexically_normal();
  std::error_code ec;
  // Follows symbolic links, so that a link leading out of the folder is judged by its target. A
  // missing last part is no error here, which lets the absent file get its own message below.
  resolved = fs::weakly_canonical(joined, ec);
  if (ec) {
    c.Fail(field, "cannot be resolved: " + ec.message());
  } else if (!IsInside(resolved, realFolder)) {
    c.Fail(field, "resolves to " + Quoted(resolved.string()) + ", outside the level set's folder " +
                      Quoted(realFolder.string()));
  } else if (fs::status(joined, ec).type() == fs::file_type::not_found) {
    // Caught here so that the error names the entry in the set; ReadText would name only the level
    // file.
    c.Fail(field, "names a level file that does not exist: " + Quoted(joined.string()));
  }
  return c.error();
}

Result<LevelSet> ReadLevelSet(const fs::path& path) {
  std::string error;
  const std::optional<Json> document = ReadDocument(path, error);
  if (!document) return Failure<LevelSet>(error);
  const Json& j = *document;
  Checker c(path);
  if (!c.Fields(j, "", {"levels"}, {"tutorialLevels"})) return Failure<LevelSet>(c.error());
  // Present for certain, as Fields has just accepted the document. Faults up to the resolving of
  // the folder end the load at once.
  const Json& levels = j.at("levels");
  if (!levels.is_array()) {
    c.Fail("levels", "must be an array of level file paths, got " + Shown(levels));
    return Failure<LevelSet>(c.error());
  }
  if (levels.empty()) {
    c.Fail("levels", "must name at least one level file");
    return Failure<LevelSet>(c.error());
  }
  const fs::path folder = path.parent_path();
  std::error_code ec;
  // A set given as plain "set.json" has an empty parent path, so the current directory is resolved
  // in its place.
  const fs::path realFolder = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) {
    c.Fail(kWholeFile, "its folder cannot be resolved: " + ec.message());
    return Failure<LevelSet>(c.error());
  }

  // From here on problems are gathered and not returned, so that one run shows the author a line
  // for each faulty entry.
  std::vector<std::string> problems;
  LevelSet set;
  std::vector<fs::path> resolvedLevels;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::string field = Element("levels", i);
    fs::path joined;
    fs::path resolved;
    std::string problem = CheckEntry(path, field, levels[i], folder, realFolder, joined, resolved);
    if (problem.empty()) {
      // Compares resolved paths, so "a.json", "./a.json" and a symbolic link to it count as one
      // file.
      const auto same = std::find(resolvedLevels.begin(), resolvedLevels.end(), resolved);
      if (same != resolvedLevels.end()) {
        Checker duplicate(path);
        duplicate.Fail(field, "names the same file as " +
                                  Element("levels", static_cast<std::size_t>(same - resolvedLevels.begin())));
        problem = duplicate.error();
      }
    }
    // Runs only if the entry itself passed, so an entry adds one line at most. Just the error is
    // used: the description is discarded and the set keeps the path.
    if (problem.empty()) problem = ReadLevel(joined).error;
    if (!problem.empty()) problems.push_back(problem);
    // Added for faulty entries as well, so that positions in both lists match those in the file
    // and "names the same file as" points at the right one. The incomplete set is never returned.
    set.levels.push_back(joined);
    resolvedLevels.push_back(resolved);
  }

  if (j.contains("tutorialLevels")) {
    const Json& tutorial = j.at("tutorialLevels");
    // Counts faulty entries too, so a bad level file does not make a good tutorial index look out
    // of range.
    const auto count = static_cast<std::int64_t>(levels.size());
    if (!tutorial.is_array()) {
      Checker bad(path);
      bad.Fail("tutorialLevels", "must be an array of level indices, got " + Shown(tutorial));
      problems.push_back(bad.error());
    } else {
      for (std::size_t k = 0; k < tutorial.size(); ++k) {
        Checker item(path);
        const std::string field = Element("tutorialLevels", k);
        std::int64_t index = 0;
        if (!item.WholeNumberValue(tutorial[k], field, index)) {
          // Reported below.
        } else if (index < 0 || index >= count) {
          // With 5 levels, 0 to 4 get past this test, and 4 is then refused as the last level. A
          // set with a single level can therefore have no tutorial level.
          item.Fail(field, "must be the index of a level, from 0 to " + Text(count - 1) + ", got " +
                               Shown(tutorial[k]));
        } else if (const auto first = std::find(set.tutorialLevels.begin(), set.tutorialLevels.end(), index);
                   first != set.tutorialLevels.end()) {
          item.Fail(field, "lists level " + Text(index) + " again (first at " +
                               Element("tutorialLevels",
                                       static_cast<std::size_t>(first - set.tutorialLevels.begin())) +
                               ")");
        } else if (index == count - 1) {
          // Skipping moves on to the next index without wrapping, so a
          // tutorial level at the end would leave nothing after it to play.
          item.Fail(field,
                    "must not be the last level (" + Text(index) +
                        "): once the tutorial is over, skipping needs a level after the highest tutorial "
                        "level");
        }
        if (!item.error().empty()) {
          problems.push_back(item.error());
          // A later index is at least 0 by the time it is searched for, so it never matches this
          // -1. With 5 levels, [9, 1, 1] stores -1 and 1, and the third entry is reported as first
          // at "tutorialLevels[1]".
          set.tutorialLevels.push_back(-1);  // keeps positions for the "first at" of later entries
        } else {
          set.tutorialLevels.push_back(static_cast<int>(index));
        }
      }
    }
  }

  if (!problems.empty()) {
    std::string joinedProblems;
    // Puts the line break between lines and not after the last, so the text ends without one.
    for (const std::string& problem : problems)
      joinedProblems += (joinedProblems.empty() ? "" : "\n") + problem;
    return Failure<LevelSet>(joinedProblems);
  }
  return Success(std::move(set));
}

// Keeps the promise that nothing escapes: only an allocation failure or a
// library fault can land here.
template <typename T, typename Read>
Result<T> Guarded(const fs::path& path, Read read) {
  try {
    // T appears only in the return type, so callers have to name it, while Read is deduced from
    // the function passed in.
    return read(path);
  } catch (const std::exception& e) {
    return Failure<T>(Line(path, kWholeFile, std::string("cannot be loaded: ") + e.what()));
  } catch (...) {
    return Failure<T>(Line(path, kWholeFile, "cannot be loaded"));
  }
}

}  // namespace

// On failure the error is a single line about the first problem found.
Result<LevelDescription> LoadLevelFile(const fs::path& path) {
  return Guarded<LevelDescription>(path, ReadLevel);
}

// On failure the error may hold several lines, in the order of the entries, with those for levels
// ahead of those for tutorial indices.
Result<LevelSet> LoadLevelSet(const fs::path& path) {
  return Guarded<LevelSet>(path, ReadLevelSet);
}
