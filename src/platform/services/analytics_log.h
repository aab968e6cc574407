#pragma once
// The local analytics log: one JSON object per line, appended as events happen, so a level
// designer can see how levels go without any service behind the game.
//
// A line is one of
//   {"event":"progression","status":"Start","progression1":"level_001","progression2":"",
//    "progression3":"","time":"2027-01-02T21:40:21.123Z","session":"5f0c2a9e81d4b713"}
//   {"event":"activation","time":"2027-01-02T21:40:21.120Z","session":"5f0c2a9e81d4b713"}
// with "status" one of Start, Fail, Complete, "time" the wall clock in UTC to the millisecond,
// and "session" the same 16 hex digits for every line one run of the game writes. An
// "activation" is the social SDK being told the app is active (at start and on each return).
//
// The log lives at DefaultAnalyticsPath() unless the command line names another file. When it
// reaches its size cap it is renamed to "<path>.1" (replacing an older one) and a new file starts,
// so the pair never holds much more than twice the cap; a read takes both, older first.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/services/analytics_backend.h"

namespace engine {

struct AnalyticsRecord {
  enum class Kind { Progression, Activation };

  Kind kind = Kind::Progression;
  ProgressionStatus status = ProgressionStatus::Start;   // Progression only
  std::string progression1, progression2, progression3;  // Progression only
  std::string time;                                      // ISO 8601, UTC
  std::string session;                                   // the run that wrote it

  bool operator==(const AnalyticsRecord&) const = default;
};

// $XDG_STATE_HOME/sprung/analytics.jsonl, or ~/.local/state/sprung/analytics.jsonl; empty when
// neither XDG_STATE_HOME nor HOME is an absolute path.
std::filesystem::path DefaultAnalyticsPath();

// Where a full log goes when it is rotated: "<path>.1".
std::filesystem::path RotatedAnalyticsPath(const std::filesystem::path& path);

// The record as one line, without the newline.
std::string FormatAnalyticsLine(const AnalyticsRecord& record);

// Every whole, readable line of the rotated file and then of `path`, in order. A missing file
// holds nothing. An unfinished last line (a process killed while writing it) and lines that are
// no record are skipped with one warning per file naming it and the count. Fails only when a
// file is there but cannot be read, naming it and the reason.
Result<std::vector<AnalyticsRecord>> ReadAnalyticsLog(const std::filesystem::path& path);

}  // namespace engine
