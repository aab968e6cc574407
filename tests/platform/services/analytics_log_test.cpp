/*
 * Checks the analytics log from both ends: JsonlAnalyticsBackend appends one JSON line per event,
 * and ReadAnalyticsLog turns the file back into records. Tests simulate separate runs by creating
 * one backend after another on the same path, and damage the file between them or kill a writing
 * process. The rule behind them is that a finished line survives, a torn one is dropped with a
 * warning, and trouble with the file never stops the caller. The default location of the log is
 * checked at the end.
 */
#include "platform/services/analytics_log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/jsonl_analytics_backend.h"
#include "support/windowed_test_support.h"

namespace engine::testing {
namespace {

using test_support::ScopedEnv;

class AnalyticsLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "sprung-analytics-XXXXXX").string();
    // mkdtemp overwrites the X's in the string's own buffer, so pattern holds the real folder name
    // afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The two folders in between do not exist yet; the backend has to create them on the way to
    // its first line.
    path_ = dir_ / "state" / "sprung" / "analytics.jsonl";
  }
  void TearDown() override {
    // With an error code, remove_all reports a failed cleanup there instead of throwing out of
    // TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string ReadText(const std::filesystem::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Writes behind the backend's back, to leave the file as a damaged run would.
  void AppendText(const std::string& text) const {
    std::ofstream out(path_, std::ios::binary | std::ios::app);
    out << text;
  }
  std::vector<AnalyticsRecord> Read() const {
    // A failed read is reported as a test failure but yields an empty list, so the test goes on
    // without touching a missing value.
    Result<std::vector<AnalyticsRecord>> read = ReadAnalyticsLog(path_);
    EXPECT_TRUE(read) << (read ? "" : read.error());
    return read ? *read : std::vector<AnalyticsRecord>{};
  }

  std::filesystem::path dir_, path_;
};

AnalyticsRecord Progression(ProgressionStatus status, std::string p1, std::string p2 = "",
                            std::string p3 = "") {
  AnalyticsRecord r;
  r.status = status;
  r.progression1 = std::move(p1);
  r.progression2 = std::move(p2);
  r.progression3 = std::move(p3);
  return r;
}

// What a test compares: the records without the clock.
std::vector<AnalyticsRecord> Timeless(std::vector<AnalyticsRecord> records) {
  for (AnalyticsRecord& r : records)
    r.time.clear();
  return records;
}

TEST_F(AnalyticsLogTest, EachEventIsOneWholeLineReadBackAsSent) {
  {
    // The session is fixed here, so that a whole line can be compared character by character.
    JsonlAnalyticsBackend log(path_, JsonlAnalyticsBackend::kDefaultSizeCap, "00000000000000aa");
    log.Initialize();
    log.SendProgressionEvent(ProgressionStatus::Start, "level_001", "", "");
    log.RecordAppActivation();
    log.SendProgressionEvent(ProgressionStatus::Fail, "level_001", "", "");
    // Written through at once: another reader sees it before the backend goes.
    EXPECT_EQ(Read().size(), 3u);
    // Quotes, a backslash and a byte that is not valid UTF-8: each must be escaped or replaced for
    // the line to stay readable JSON.
    log.SendProgressionEvent(ProgressionStatus::Complete, "world \"1\"", "lev\\el", "\xff");
  }
  const std::string text = ReadText(path_);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
  // The time cannot be known beforehand, so it is taken from the record read back; its format is
  // checked separately below.
  EXPECT_EQ(text.substr(0, text.find('\n')),
            R"({"event":"progression","status":"Start","progression1":"level_001","progression2":"",)"
            R"("progression3":"","time":")" +
                Read()[0].time + R"(","session":"00000000000000aa"})");

  const std::vector<AnalyticsRecord> records = Read();
  ASSERT_EQ(records.size(), 4u);
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (const AnalyticsRecord& r : records) {
    EXPECT_TRUE(std::regex_match(r.time, iso)) << r.time;
    EXPECT_EQ(r.session, "00000000000000aa");
  }
  AnalyticsRecord activation;
  activation.kind = AnalyticsRecord::Kind::Activation;
  std::vector<AnalyticsRecord> expected{Progression(ProgressionStatus::Start, "level_001"), activation,
                                        Progression(ProgressionStatus::Fail, "level_001"),
                                        Progression(ProgressionStatus::Complete, "world \"1\"", "lev\\el",
                                                    "\xEF\xBF\xBD")};  // bad UTF-8 replaced, not refused
  for (AnalyticsRecord& r : expected)
    r.session = "00000000000000aa";
  EXPECT_EQ(Timeless(records), expected);
}

TEST_F(AnalyticsLogTest, EveryRunHasItsOwnSessionAndAppendsToTheSameFile) {
  std::string first, second;
  // Each pass destroys its backend before the next begins, so the second opens a file that already
  // has a line in it.
  for (std::string* session : {&first, &second}) {
    JsonlAnalyticsBackend log(path_);
    *session = log.Session();
    log.SendProgressionEvent(ProgressionStatus::Start, "level_002", "", "");
  }
  EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{16}"))) << first;
  EXPECT_NE(first, second);
  const std::vector<AnalyticsRecord> records = Read();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].session, first);
  EXPECT_EQ(records[1].session, second);
}

TEST_F(AnalyticsLogTest, AFullFileIsRotatedAndAReadTakesBothOlderFirst) {
  const uint64_t cap = 400;  // two or three lines
  JsonlAnalyticsBackend log(path_, cap, "00000000000000bb");
  for (int i = 0; i < 10; ++i)
    log.SendProgressionEvent(ProgressionStatus::Start, "level_" + std::to_string(100 + i), "", "");
  EXPECT_LE(std::filesystem::file_size(path_), cap);
  EXPECT_LE(std::filesystem::file_size(RotatedAnalyticsPath(path_)), cap);
  // Only the two newest files are kept: the oldest lines are gone, the rest in order.
  const std::vector<AnalyticsRecord> records = Read();
  ASSERT_GE(records.size(), 2u);
  // Fewer than ten proves that rotation dropped something; otherwise the order check below would
  // say nothing about which lines go first.
  ASSERT_LT(records.size(), 10u);
  // The survivors must be the newest, without gaps: with 4 left, the first is level_106 (110 - 4 +
  // 0) and the last level_109.
  for (size_t i = 0; i < records.size(); ++i)
    EXPECT_EQ(records[i].progression1, "level_" + std::to_string(110 - records.size() + i));
}

TEST_F(AnalyticsLogTest, ATornLastLineIsSkippedWithOneWarningAndCutOffByTheNextRun) {
  {
    JsonlAnalyticsBackend log(path_);
    log.SendProgressionEvent(ProgressionStatus::Start, "level_001", "", "");
    log.SendProgressionEvent(ProgressionStatus::Complete, "level_001", "", "");
  }
  // Ends in a newline, so it counts as a whole but unreadable line; the text after it has none and
  // counts as unfinished.
  AppendText("not a record\n");
  AppendText(R"({"event":"progression","status":"Start","progre)");  // the kill came here
  {
    LogCapture capture;
    const std::vector<AnalyticsRecord> records = Read();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].status, ProgressionStatus::Complete);
    // Both problems are told in a single warning: the total is 1, and that one names them both.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "unfinished last line and 1 unreadable line"), 1);
  }
  {
    LogCapture capture;
    // The torn tail has to go before anything is appended; otherwise the new record would join it
    // on one line and be lost too.
    JsonlAnalyticsBackend log(path_);
    log.SendProgressionEvent(ProgressionStatus::Fail, "level_002", "", "");
    EXPECT_EQ(capture.Count(LogLevel::Warning, "cut off an unfinished last line"), 1);
  }
  LogCapture capture;
  const std::vector<AnalyticsRecord> records = Read();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].progression1, "level_002");
  // Only the torn tail is gone. The unreadable line is still in the file, so the check is for this
  // one word and not for silence.
  EXPECT_EQ(capture.Count(LogLevel::Warning, "unfinished"), 0);
}

// A game killed at any moment of its run: every line it finished is there for the next run.
TEST_F(AnalyticsLogTest, APlayerKilledMidWriteLosesNoWholeLine) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child never leaves this loop, so it cannot return into the test framework and run the
  // remaining tests a second time.
  if (child == 0) {
    // A rotation would move finished lines out of path_, the only file counted below, hence the
    // raised cap.
    JsonlAnalyticsBackend log(path_, JsonlAnalyticsBackend::kDefaultSizeCap * 64);
    // Long lines, so a kill inside a write is likely.
    const std::string level(3000, 'x');
    for (;;)
      log.SendProgressionEvent(ProgressionStatus::Start, level, "level_001", "");
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The existence check comes first because file_size throws for a missing file. At a little over
  // 3000 bytes a line, 2,000,000 bytes are some 600 lines, well above the 100 asked for below; the
  // deadline keeps a stuck child from hanging the test.
  while (std::chrono::steady_clock::now() < until &&
         (!std::filesystem::exists(path_) || std::filesystem::file_size(path_) < 2'000'000))
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  // Waits until the child is really gone, so the file no longer changes while it is read.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  const std::string text = ReadText(path_);
  // A line is finished once its newline is written, so counting newlines leaves out a torn tail.
  const auto whole = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  ASSERT_GT(whole, 100u);
  std::vector<AnalyticsRecord> records = Read();
  EXPECT_EQ(records.size(), whole);
  for (const AnalyticsRecord& r : records)
    EXPECT_EQ(r.progression2, "level_001");

  // The next run goes on from there.
  {
    JsonlAnalyticsBackend log(path_);
    log.SendProgressionEvent(ProgressionStatus::Complete, "level_001", "", "");
  }
  records = Read();
  // Exactly one more: the new record neither merged with a torn tail nor cost an earlier line.
  ASSERT_EQ(records.size(), whole + 1);
  EXPECT_EQ(records.back().status, ProgressionStatus::Complete);
}

TEST_F(AnalyticsLogTest, AMissingLogHoldsNothingAndAnUnreadableOneIsAnError) {
  // No file yet is the normal state before the first event, so it reads as an empty log and not as
  // an error.
  EXPECT_TRUE(Read().empty());
  std::filesystem::create_directories(path_);  // a folder where the file should be
  const Result<std::vector<AnalyticsRecord>> read = ReadAnalyticsLog(path_);
  ASSERT_FALSE(read);
  EXPECT_NE(read.error().find(path_.string()), std::string::npos) << read.error();

  // Writing there warns once and the game goes on.
  LogCapture capture;
  JsonlAnalyticsBackend log(path_);
  // Two events fail but one warning is expected, so a log that cannot be written does not flood
  // the output.
  log.SendProgressionEvent(ProgressionStatus::Start, "level_001", "", "");
  log.SendProgressionEvent(ProgressionStatus::Fail, "level_001", "", "");
  EXPECT_EQ(capture.Count(LogLevel::Warning, "analytics not recorded"), 1);
}

TEST(AnalyticsPath, TheStateFolderOfTheUserUnlessItIsNotAbsolute) {
  struct Case {
    const char* state;
    const char* home;
    std::filesystem::path expected;
  };
  // XDG_STATE_HOME wins if it is an absolute path; a relative one is ignored as if unset, and HOME
  // is used. With neither there is no place for the log, and the path is empty.
  const Case cases[] = {
      {"/xdg/state", "/home/p", "/xdg/state/sprung/analytics.jsonl"},
      {nullptr, "/home/p", "/home/p/.local/state/sprung/analytics.jsonl"},
      {"relative/state", "/home/p", "/home/p/.local/state/sprung/analytics.jsonl"},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    ScopedEnv state("XDG_STATE_HOME", c.state);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultAnalyticsPath(), c.expected)
        << (c.state ? c.state : "-") << " " << (c.home ? c.home : "-");
  }
}

}  // namespace
}  // namespace engine::testing
