#pragma once
// The analytics service on the player's own machine: each progression event (and each app
// activation the social SDK reports) becomes one line of the local analytics log
// (analytics_log.h) at the moment it is sent.
//
// Each line goes to the file in one append of the whole line, so another process reading the log
// never sees half of it and a process killed between events loses nothing it had sent. A line
// left unfinished anyway (killed inside the write, the disk full) is cut off when the next run
// opens the file, so new lines start on a line of their own; that is logged once. Before a line
// would take the file past `sizeCap` bytes the file is rotated (analytics_log.h).
//
// The file and its folders are made at the first event. A log that cannot be written is never
// the game's problem: the first failure is logged once as a warning and events go nowhere
// until the next one can be written. Main thread only.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/services/analytics_backend.h"
#include "platform/services/analytics_log.h"

namespace engine {

class JsonlAnalyticsBackend final : public AnalyticsBackend {
 public:
  static constexpr uint64_t kDefaultSizeCap = 1 << 20;

  // `session` names this run in every line; empty: 16 random hex digits.
  explicit JsonlAnalyticsBackend(std::filesystem::path path, uint64_t sizeCap = kDefaultSizeCap,
                                 std::string session = {});
  ~JsonlAnalyticsBackend() override;
  JsonlAnalyticsBackend(const JsonlAnalyticsBackend&) = delete;
  JsonlAnalyticsBackend& operator=(const JsonlAnalyticsBackend&) = delete;

  // Nothing to start: the file opens with the first event.
  void Initialize() override {}
  void SendProgressionEvent(ProgressionStatus status, std::string_view progression1,
                            std::string_view progression2, std::string_view progression3) override;
  // An app activation, as its own kind of line.
  void RecordAppActivation();

  const std::filesystem::path& Path() const { return path_; }
  const std::string& Session() const { return session_; }

 private:
  void Append(AnalyticsRecord record);
  bool Open();
  void Close();
  void Fail(const std::string& why);

  std::filesystem::path path_;
  uint64_t sizeCap_;
  std::string session_;
  int fd_ = -1;
  uint64_t size_ = 0;
  bool warned_ = false;
};

// The wall clock now, as the log writes it: "2027-01-02T21:40:21.123Z".
std::string AnalyticsTimeNow();

}  // namespace engine
