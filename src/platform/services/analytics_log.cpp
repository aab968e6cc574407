/*
 * Turns analytics records into single lines of JSON and reads them back. A read passes from
 * ReadAnalyticsLog to ReadOne, which splits a file at its newlines, and on to ParseLine, which
 * accepts or rejects one line. Accepted records from both files go into one vector, so the order
 * of reading is the order of the result. The field and event names used by FormatAnalyticsLine and
 * ParseLine must stay the same, or lines written here would be counted as unreadable.
 */
#include "platform/services/analytics_log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/user_dirs.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kProgression = "progression";
constexpr std::string_view kActivation = "activation";

// Finds the status by comparing with ProgressionStatusName, so the spelling is kept in one place.
// A status left out of this list could be written but not read back.
std::optional<ProgressionStatus> StatusNamed(std::string_view name) {
  for (ProgressionStatus s :
       {ProgressionStatus::Start, ProgressionStatus::Fail, ProgressionStatus::Complete}) {
    if (ProgressionStatusName(s) == name) return s;
  }
  return std::nullopt;
}

// The result points into `line` and is valid only while that object lives unchanged. Null means
// the field is missing or is not a string.
const std::string* StringField(const Json& line, const char* name) {
  const auto field = line.find(name);
  if (field == line.end() || !field->is_string()) return nullptr;
  return field->get_ptr<const std::string*>();
}

std::optional<AnalyticsRecord> ParseLine(std::string_view text) {
  // With exceptions off, malformed text gives a discarded value. That is no object, so the next
  // check rejects it along with valid JSON such as 42.
  const Json line = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!line.is_object()) return std::nullopt;
  const std::string* event = StringField(line, "event");
  const std::string* time = StringField(line, "time");
  const std::string* session = StringField(line, "session");
  if (!event || !time || !session) return std::nullopt;
  AnalyticsRecord record;
  record.time = *time;
  record.session = *session;
  // An activation is complete without the progression fields, so they keep their defaults and are
  // not looked for.
  if (*event == kActivation) {
    record.kind = AnalyticsRecord::Kind::Activation;
    return record;
  }
  if (*event != kProgression) return std::nullopt;
  const std::string* status = StringField(line, "status");
  const std::string* p1 = StringField(line, "progression1");
  const std::string* p2 = StringField(line, "progression2");
  const std::string* p3 = StringField(line, "progression3");
  // Only a missing or non-string field rejects the line; an empty progression string is valid.
  if (!status || !p1 || !p2 || !p3) return std::nullopt;
  const std::optional<ProgressionStatus> known = StatusNamed(*status);
  if (!known) return std::nullopt;
  record.status = *known;
  record.progression1 = *p1;
  record.progression2 = *p2;
  record.progression3 = *p3;
  return record;
}

Status ReadOne(const std::filesystem::path& file, std::vector<AnalyticsRecord>& records) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  // No file is a success that adds no records, as for the rotated file before the first rotation.
  if (!std::filesystem::exists(status)) return Status::Ok();
  if (!std::filesystem::is_regular_file(status)) return Status::Fail(file.string() + ": not a regular file");
  std::ifstream in(file, std::ios::binary);
  if (!in) return Status::Fail(file.string() + ": " + std::strerror(errno));
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Status::Fail(file.string() + ": read failed");

  int unreadable = 0;
  bool torn = false;
  size_t begin = 0;
  while (begin < text.size()) {
    // For "a\nb\nc" the searches begin at 0, 2 and 4; the third finds no newline, so "c" is torn.
    // Text that ends in a newline leaves `begin` at the size and nothing torn.
    const size_t end = text.find('\n', begin);
    if (end == std::string::npos) {
      torn = true;  // written up to the kill, never finished
      break;
    }
    const std::string_view line(text.data() + begin, end - begin);
    begin = end + 1;
    // Blank lines are passed over without being counted as unreadable.
    if (line.empty()) continue;
    if (std::optional<AnalyticsRecord> record = ParseLine(line)) {
      records.push_back(std::move(*record));
    } else {
      ++unreadable;
    }
  }
  if (torn || unreadable > 0) {
    std::string what = file.string() + ": skipped ";
    if (torn) what += "an unfinished last line";
    if (torn && unreadable > 0) what += " and ";
    if (unreadable > 0)
      what += std::to_string(unreadable) + (unreadable == 1 ? " unreadable line" : " unreadable lines");
    Log::Warning(what);
  }
  return Status::Ok();
}

}  // namespace

std::filesystem::path DefaultAnalyticsPath() {
  const std::filesystem::path dir =
      SprungUserDir("XDG_STATE_HOME", std::filesystem::path(".local") / "state");
  // An empty directory is handed on as it is; appending to it would give a relative path in the
  // working directory.
  return dir.empty() ? dir : dir / "analytics.jsonl";
}

std::filesystem::path RotatedAnalyticsPath(const std::filesystem::path& path) {
  std::filesystem::path rotated = path;
  // += extends the file name itself, giving "analytics.jsonl.1", where / would add a path
  // component.
  rotated += ".1";
  return rotated;
}

std::string FormatAnalyticsLine(const AnalyticsRecord& record) {
  // The ordered JSON type writes fields in the order they are assigned. Newlines inside strings
  // are escaped by the dump, so one record stays on one line.
  Json line;
  if (record.kind == AnalyticsRecord::Kind::Activation) {
    line["event"] = kActivation;
  } else {
    line["event"] = kProgression;
    line["status"] = ProgressionStatusName(record.status);
    line["progression1"] = record.progression1;
    line["progression2"] = record.progression2;
    line["progression3"] = record.progression3;
  }
  line["time"] = record.time;
  line["session"] = record.session;
  // Invalid UTF-8 in a progression string is replaced rather than refusing the event.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Result<std::vector<AnalyticsRecord>> ReadAnalyticsLog(const std::filesystem::path& path) {
  using R = Result<std::vector<AnalyticsRecord>>;
  std::vector<AnalyticsRecord> records;
  for (const std::filesystem::path& file : {RotatedAnalyticsPath(path), path}) {
    // A failure in either file fails the whole read, and records already collected are dropped.
    if (const Status read = ReadOne(file, records); !read) return R::Fail(read.error());
  }
  return R::Ok(std::move(records));
}

}  // namespace engine
