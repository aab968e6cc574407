// Persistence, write-through, corrupt-file recovery, write failures and crash
// safety of FilePreferenceStore, observed through the file on disk.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/prefs_test_support.h"

namespace engine {
namespace {

using nlohmann::json;
using prefs_test::EntryNames;
using prefs_test::kCorruptNamePattern;
using prefs_test::ReadFile;
using prefs_test::WriteFile;

// The store at `file`; a refused open fails the test where it happens.
std::unique_ptr<FilePreferenceStore> Opened(const std::filesystem::path& file) {
  // Throws because gtest's ASSERT macros only work in functions returning void; gtest reports the
  // escaped exception as a failure of the running test.
  auto store = FilePreferenceStore::Open(file);
  if (!store) throw std::runtime_error(store.error());
  return std::move(*store);
}

class FilePreferenceStoreTest : public prefs_test::PrefsDirTest {
 protected:
  void SetUp() override {
    PrefsDirTest::SetUp();
    file_ = dir_ / "prefs.json";
  }

  // The saved file as JSON; a parse failure fails the test.
  json SavedJson() const {
    // With exceptions off, bad JSON comes back as a discarded value, so the check below can print
    // the raw text of the file.
    json doc = json::parse(ReadFile(file_), nullptr, /*allow_exceptions=*/false);
    EXPECT_FALSE(doc.is_discarded()) << ReadFile(file_);
    return doc;
  }

  std::filesystem::path file_;
  // Counts add up over the whole test, across every store it opens, so later checks expect running
  // totals.
  LogCapture log_;
};

TEST_F(FilePreferenceStoreTest, ValuesSurviveIntoANewStoreOnTheSameFile) {
  // Keys that need care in JSON: empty, quotes and backslashes, control characters, an embedded
  // NUL and multi-byte UTF-8. The explicit length 10 keeps the bytes after the NUL. The last key
  // is split into two literals because "\xB8de" would be read as one long hex escape.
  const std::vector<std::pair<std::string, int>> entries = {
      {"LevelIndex", 2},
      {"LevelIndexPlayed", 7},
      {"", -1},
      {"quote\" back\\slash /", INT_MAX},
      {"line\nbreak\ttab\x01", INT_MIN},
      {std::string("nul\0inside", 10), 0},
      {"\xC3\xBCnic\xC3\xB8"
       "de \xF0\x9F\x9A\x97",
       42},
  };
  {
    auto writer = Opened(file_);
    EXPECT_EQ(writer->Path(), file_);
    for (const auto& [key, value] : entries)
      writer->SetInt(key, value);
  }
  auto reader = Opened(file_);
  for (const auto& [key, value] : entries) {
    EXPECT_TRUE(reader->HasKey(key)) << json(key).dump();
    // 12345 is none of the stored values, so falling back to the default shows up as a mismatch.
    EXPECT_EQ(reader->GetInt(key, 12345), value) << json(key).dump();
  }
  // Comparing the whole document also catches extra keys, which the lookups above would miss.
  json expected = json::object();
  for (const auto& [key, value] : entries)
    expected[key] = value;
  EXPECT_EQ(SavedJson(), expected);
  EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(FilePreferenceStoreTest, OverwritesAndDeletesArePersisted) {
  {
    auto store = Opened(file_);
    store->SetInt("LevelIndex", 2);
    store->SetInt("LevelIndexPlayed", 7);
    store->SetInt("Volume", 80);
  }
  {
    // Changes a store that was filled by loading, so Volume, untouched here, must be carried over
    // into the rewritten file.
    auto store = Opened(file_);
    store->SetInt("LevelIndex", 3);
    store->DeleteKey("LevelIndexPlayed");
  }
  auto store = Opened(file_);
  EXPECT_EQ(store->GetInt("LevelIndex"), 3);
  EXPECT_FALSE(store->HasKey("LevelIndexPlayed"));
  EXPECT_EQ(SavedJson(), json({{"LevelIndex", 3}, {"Volume", 80}}));

  store->DeleteKey("LevelIndex");
  store->DeleteKey("Volume");
  // Deleting the last key must leave "{}", not an empty file, which the next open would treat as
  // corrupt.
  EXPECT_EQ(SavedJson(), json::object());
}

TEST_F(FilePreferenceStoreTest, OnlyRealChangesWriteTheFile) {
  {
    auto store = Opened(file_);
    store->SetInt("LevelIndex", 2);
  }
  auto store = Opened(file_);  // Value known from loading, not from a SetInt.
  // With the file gone, any write would bring it back.
  std::filesystem::remove(file_);
  store->SetInt("LevelIndex", 2);
  store->DeleteKey("NeverSet");
  EXPECT_FALSE(std::filesystem::exists(file_));

  // A real change writes the file again even though it has disappeared since loading.
  store->SetInt("LevelIndex", 3);
  EXPECT_EQ(SavedJson(), json({{"LevelIndex", 3}}));
}

TEST_F(FilePreferenceStoreTest, MissingFileAndParentDirectoriesAreNotAProblem) {
  const std::filesystem::path nested = dir_ / "a" / "b" / "prefs.json";
  auto store = Opened(nested);
  EXPECT_FALSE(store->HasKey("LevelIndex"));
  store->SetInt("LevelIndex", 1);
  // Closes the store first, because a second open of the same file is refused while this one
  // lives.
  store.reset();
  EXPECT_EQ(Opened(nested)->GetInt("LevelIndex"), 1);
  EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(FilePreferenceStoreTest, LeftoverTemporaryFilesAreRemovedOnOpen) {
  // What writers killed before their rename leave behind...
  WriteFile(dir_ / "prefs.json.Ab12Cd", "{\"LevelIndex\": 9");
  // This leftover is complete, valid JSON, yet it must be dropped rather than adopted: the value
  // loaded below is 2, not 8.
  WriteFile(dir_ / "prefs.json.zz99ZZ", "{\"LevelIndex\": 8}");
  // ...and what is not theirs to remove.
  WriteFile(dir_ / "prefs.json.corrupt-20260101-120000", "kept");
  // Temporary names end in a dot and six letters or digits. "notes" has only five, and the next
  // file has a fitting ending but belongs to another store.
  WriteFile(dir_ / "prefs.json.notes", "kept");
  WriteFile(dir_ / "other.json.Ab12Cd", "kept");
  // The ending fits the temporary pattern, but this is a directory and so must stay.
  std::filesystem::create_directories(dir_ / "prefs.json.Dir123");

  WriteFile(file_, "{\"LevelIndex\": 2}");
  EXPECT_EQ(Opened(file_)->GetInt("LevelIndex"), 2);
  EXPECT_TRUE(log_.Entries().empty());
  // The lock file made by the open stays after the store is closed. Names are in byte order, so
  // "Dir123" comes before "corrupt".
  EXPECT_EQ(EntryNames(dir_),
            (std::vector<std::string>{"other.json.Ab12Cd", "prefs.json", "prefs.json.Dir123",
                                      "prefs.json.corrupt-20260101-120000", "prefs.json.lock",
                                      "prefs.json.notes"}));
}

TEST_F(FilePreferenceStoreTest, OneStorePerFileAtATime) {
  auto first = Opened(file_);
  first->SetInt("LevelIndex", 3);
  // Both opens come from the same process, so the lock must also exclude within a process. Classic
  // fcntl record locks belong to the process and would let this one through.
  const auto second = FilePreferenceStore::Open(file_);
  ASSERT_FALSE(second.ok());
  EXPECT_NE(second.error().find(file_.string()), std::string::npos) << second.error();
  EXPECT_NE(second.error().find("another game"), std::string::npos) << second.error();
  EXPECT_EQ(SavedJson(), json({{"LevelIndex", 3}}));  // the refused open touched nothing

  // Destroying the store gives up the lock, although the lock file itself remains.
  first.reset();
  EXPECT_EQ(Opened(file_)->GetInt("LevelIndex"), 3);
}

TEST_F(FilePreferenceStoreTest, SymbolicLinkIsWrittenThroughToItsTarget) {
  const std::filesystem::path real = dir_ / "saves" / "real.json";
  std::filesystem::create_directories(real.parent_path());
  WriteFile(real, "{\"LevelIndex\": 4}");
  // The target is relative, so it has to be resolved against the link's directory, not the working
  // directory.
  std::filesystem::create_symlink("saves/real.json", file_);

  auto store = Opened(file_);
  EXPECT_EQ(store->GetInt("LevelIndex"), 4);
  store->SetInt("LevelIndex", 5);
  // Renaming a temporary onto the link's own path would replace the link with a regular file and
  // leave the target stale.
  EXPECT_TRUE(std::filesystem::is_symlink(file_));
  EXPECT_EQ(json::parse(ReadFile(real)), json({{"LevelIndex", 5}}));

  // A dangling link's target is made by the first save.
  store.reset();
  // With the target gone the link dangles, and the open must treat that like a missing file.
  std::filesystem::remove(real);
  store = Opened(file_);
  store->SetInt("LevelIndex", 6);
  EXPECT_TRUE(std::filesystem::is_symlink(file_));
  EXPECT_EQ(json::parse(ReadFile(real)), json({{"LevelIndex", 6}}));
}

TEST_F(FilePreferenceStoreTest, KeyThatIsNotUtf8IsRefusedWithoutHarmingTheFile) {
  auto store = Opened(file_);
  // The bytes FF and FE never occur in UTF-8, so this key cannot be written as JSON text.
  store->SetInt("\xFF\xFE", 1);
  EXPECT_EQ(log_.Count(LogLevel::Error, file_.string()), 1);
  // The refused key must not stay in memory either, or it would be part of every later save.
  EXPECT_FALSE(store->HasKey("\xFF\xFE"));
  EXPECT_FALSE(std::filesystem::exists(file_));

  store->SetInt("LevelIndex", 2);
  EXPECT_EQ(SavedJson(), json({{"LevelIndex", 2}}));
}

// --- Loading files the store did not write ---------------------------------

struct AcceptedFile {
  // Becomes part of the gtest test name, so it must be unique within the suite and hold no spaces
  // or punctuation.
  const char* name;
  std::string content;
  // Expected after loading; when empty, the test checks only that the load is silent and leaves
  // the file alone.
  std::vector<std::pair<std::string, int>> values;
};
// Found by gtest through argument-dependent lookup; without it, failure messages would dump the
// struct's raw bytes.
void PrintTo(const AcceptedFile& file, std::ostream* os) {
  *os << file.name;
}

class AcceptedFileTest : public FilePreferenceStoreTest,
                         public ::testing::WithParamInterface<AcceptedFile> {};

TEST_P(AcceptedFileTest, LoadsWithoutComplaint) {
  WriteFile(file_, GetParam().content);
  auto store = Opened(file_);
  for (const auto& [key, value] : GetParam().values)
    EXPECT_EQ(store->GetInt(key, 12345), value) << key;
  EXPECT_TRUE(log_.Entries().empty());
  // Loading alone must not rewrite the file, not even to tidy its whitespace.
  EXPECT_EQ(ReadFile(file_), GetParam().content);
}

// Int32Limits pairs with AboveInt32 and BelowInt32 among the corrupt files: 2147483647 loads,
// while 2147483648 condemns the whole file.
INSTANTIATE_TEST_SUITE_P(Files, AcceptedFileTest,
                         ::testing::Values(AcceptedFile{"EmptyObject", "{}", {}},
                                           AcceptedFile{"Int32Limits",
                                                        R"({"High": 2147483647, "Low": -2147483648})",
                                                        {{"High", INT_MAX}, {"Low", INT_MIN}}},
                                           AcceptedFile{
                                               "SurroundingWhitespace", " \n{\"a\":1}\n\n", {{"a", 1}}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Needs no expected values, since every such file must lead to the same result: moved aside, one
// warning, an empty store.
struct CorruptFile {
  const char* name;
  std::string content;
};
void PrintTo(const CorruptFile& file, std::ostream* os) {
  *os << file.name;
}

class CorruptFileTest : public FilePreferenceStoreTest, public ::testing::WithParamInterface<CorruptFile> {};

TEST_P(CorruptFileTest, IsMovedAsideWithOneWarningAndDefaultsAreUsed) {
  const std::string& content = GetParam().content;
  WriteFile(file_, content);

  auto store = Opened(file_);

  EXPECT_FALSE(std::filesystem::exists(file_));
  const std::vector<std::string> moved = EntryNames(dir_, kCorruptNamePattern);
  ASSERT_EQ(moved.size(), 1u) << ::testing::PrintToString(EntryNames(dir_));
  // The kept copy must match byte for byte, including NUL bytes and invalid UTF-8.
  EXPECT_EQ(ReadFile(dir_ / moved[0]), content);

  EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log_.Count(LogLevel::Warning, (dir_ / moved[0]).string()), 1);
  // The new name begins with the old one, so a plain search for the old path would match the new
  // path too. The quotes make sure the original is named separately.
  EXPECT_EQ(log_.Count(LogLevel::Warning, "'" + file_.string() + "'"), 1);
  // Nothing besides that warning may be logged, at any level.
  EXPECT_EQ(log_.Entries().size(), 1u);

  // Nothing from the bad file leaks in, not even its valid-looking parts.
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", 42), 42);

  // Saving starts a fresh file and leaves the kept one alone.
  store->SetInt("b", 5);
  EXPECT_EQ(SavedJson(), json({{"b", 5}}));
  EXPECT_EQ(ReadFile(dir_ / moved[0]), content);
}

// WrapsAsInt64 is 2^64 - 1, which turns into -1 when cast to a signed type and would then pass an
// int range check, so the check has to come before the cast. WholeFloatValue and ExponentValue
// stand for whole numbers but are written as floats, so the type counts, not the value.
// DeeplyNested opens 200000 arrays, enough to exhaust the stack of a recursive parser. The length
// 12 in GarbageBytes keeps the leading NUL from ending the string.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptFileTest,
    ::testing::Values(CorruptFile{"Empty", ""}, CorruptFile{"OnlyWhitespace", " \n"},
                      CorruptFile{"GarbageBytes", std::string("\x00\xFF\xFE{garbage\x01", 12)},
                      CorruptFile{"Truncated", R"({"a": 1, "LevelIndexPl)"},
                      CorruptFile{"TrailingGarbage", R"({"a": 1} x)"}, CorruptFile{"ArrayTopLevel", "[1, 2]"},
                      CorruptFile{"NumberTopLevel", "7"}, CorruptFile{"StringValue", R"({"a": "2"})"},
                      CorruptFile{"FloatValue", R"({"a": 2.5})"},
                      CorruptFile{"WholeFloatValue", R"({"a": 2.0})"},
                      CorruptFile{"ExponentValue", R"({"a": 1e3})"},
                      CorruptFile{"AboveInt32", R"({"a": 2147483648})"},
                      CorruptFile{"BelowInt32", R"({"a": -2147483649})"},
                      CorruptFile{"WrapsAsInt64", R"({"a": 18446744073709551615})"},
                      CorruptFile{"BeyondUint64", R"({"a": 99999999999999999999})"},
                      CorruptFile{"BeyondDouble", R"({"a": 1, "b": 2.5e888})"},
                      CorruptFile{"BoolValue", R"({"a": true})"}, CorruptFile{"NullValue", R"({"a": null})"},
                      CorruptFile{"NestedObject", R"({"a": {"b": 1}})"},
                      CorruptFile{"DeeplyNested", "{\"a\": " + std::string(200000, '[')},
                      CorruptFile{"GoodThenBadValue", R"({"a": 1, "z": "x"})"},
                      CorruptFile{"KeyNotUtf8", "{\"\xFF\": 1, \"a\": 1}"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FilePreferenceStoreTest, SuccessiveCorruptLoadsKeepEveryBadFile) {
  WriteFile(file_, "first");
  // The temporary store is destroyed at the end of the statement, which frees the lock for the
  // next open.
  Opened(file_);
  WriteFile(file_, "second");
  Opened(file_);

  const std::vector<std::string> moved = EntryNames(dir_, kCorruptNamePattern);
  ASSERT_EQ(moved.size(), 2u);
  std::vector<std::string> contents = {ReadFile(dir_ / moved[0]), ReadFile(dir_ / moved[1])};
  // Both moves may fall in the same second or in different ones, so the contents are compared
  // without relying on which name holds which.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 2);
}

// A path the store cannot read as a file is not corruption: the player's progress may
// be in there, so nothing is moved or replaced and the game is told why.
TEST_F(FilePreferenceStoreTest, PathThatIsNotARegularFileIsRefusedAndLeftAlone) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    // Text the error must contain, so the player learns what is in the way.
    const char* reason;
  };
  // For links the reason describes what the link leads to. The last case links the name to itself,
  // so resolving it never ends and the system reports too many links.
  const std::vector<Case> cases = {
      {"directory", [](const auto& p) { std::filesystem::create_directories(p / "inside"); }, "a directory"},
      {"fifo", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "a FIFO"},
      {"link to a directory",
       [](const auto& p) {
         std::filesystem::create_directories(p.parent_path() / "elsewhere");
         std::filesystem::create_symlink("elsewhere", p);
       },
       "a directory"},
      {"link loop", [](const auto& p) { std::filesystem::create_symlink(p.filename(), p); },
       "symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty directory, which also clears the lock file of the case
    // before.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    c.make(file_);
    const std::vector<std::string> before = EntryNames(dir_);

    // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
    const auto store = FilePreferenceStore::Open(file_);  // a FIFO must not block here
    ASSERT_FALSE(store.ok());
    EXPECT_NE(store.error().find(file_.string()), std::string::npos) << store.error();
    EXPECT_NE(store.error().find(c.reason), std::string::npos) << store.error();
    // The lookahead leaves out names ending in ".lock", since a refused open may already have made
    // its lock file. The earlier listing needs no such filter because no store had been opened
    // yet.
    EXPECT_EQ(EntryNames(dir_, "(?!.*\\.lock$).*"), before);
    EXPECT_TRUE(log_.Entries().empty());
  }
}

// --- Write failures ------------------------------------------------------

// Drives a store whose every save fails and checks each change logs exactly one
// error naming the file while the values stay usable. Tests run as root, which
// ignores permission bits, so failures come from the shape of the path instead.
void ExpectFailedSavesKeepValues(FilePreferenceStore* store, const LogCapture& log) {
  // Taken from the store because the callers use different paths.
  const std::string path = store->Path().string();
  store->SetInt("LevelIndex", 1);
  EXPECT_EQ(log.Count(LogLevel::Error, path), 1);
  store->SetInt("LevelIndex", 2);
  store->SetInt("LevelIndex", 2);  // No change, so no save and no error.
  EXPECT_EQ(log.Count(LogLevel::Error, path), 2);
  store->SetInt("Volume", 80);
  // Volume never reached the disk, but it is in memory, so deleting it is a real change that tries
  // another save: two errors so far, then one for the set and one for the delete, makes four.
  store->DeleteKey("Volume");
  EXPECT_EQ(log.Count(LogLevel::Error, path), 4);
  // The same total without the path filter shows that no error leaves out the file name.
  EXPECT_EQ(log.Count(LogLevel::Error), 4);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);

  // Callers rely on this end state: LevelIndex is 2 and Volume is gone.
  EXPECT_EQ(store->GetInt("LevelIndex"), 2);
  EXPECT_FALSE(store->HasKey("Volume"));
}

TEST_F(FilePreferenceStoreTest, ParentThatIsARegularFileFailsSavesGracefully) {
  WriteFile(dir_ / "blocker", "not a directory");
  // Opening succeeds silently, as nothing can exist below a regular file; only saving runs into
  // the obstacle.
  auto store = Opened(dir_ / "blocker" / "prefs.json");
  EXPECT_TRUE(log_.Entries().empty());

  ExpectFailedSavesKeepValues(store.get(), log_);

  EXPECT_EQ(ReadFile(dir_ / "blocker"), "not a directory");
  EXPECT_EQ(EntryNames(dir_), std::vector<std::string>{"blocker"});
}

TEST_F(FilePreferenceStoreTest, FailedRenameRemovesTheTemporaryAndNextSaveRecovers) {
  // Must come before the directory is made, since opening a path that is a directory is refused.
  auto store = Opened(file_);
  // Appears after loading; a file cannot be renamed over a directory.
  std::filesystem::create_directories(file_ / "inside");

  ExpectFailedSavesKeepValues(store.get(), log_);
  EXPECT_EQ(EntryNames(dir_),
            (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));  // No temporaries.
  // The reason stays set after a failed save until one succeeds.
  EXPECT_NE(store->UnsavedReason(), "");
  EXPECT_FALSE(store->RetrySave());

  std::filesystem::remove_all(file_);
  // Writes the values held in memory without needing a change; setting LevelIndex to 2 again would
  // save nothing.
  EXPECT_TRUE(store->RetrySave());
  EXPECT_EQ(store->UnsavedReason(), "");
  EXPECT_EQ(SavedJson(), json({{"LevelIndex", 2}}));
  store->SetInt("Volume", 60);
  EXPECT_EQ(SavedJson(), json({{"LevelIndex", 2}, {"Volume", 60}}));
}

// --- Crash safety ----------------------------------------------------------

// A child rewrites the store as fast as it can and is killed at a random moment.
// Whatever is on disk afterwards must be a complete file from one of its saves.
TEST_F(FilePreferenceStoreTest, KilledWriterLeavesOldOrNewFileNeverABrokenOne) {
  constexpr int kRounds = 30;
  constexpr int kLaps = 50;
  const unsigned seed = std::random_device{}();
  // Puts the seed into failure messages so that a failing run's delays can be repeated.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  // Microseconds, so 2 to 30 ms. Over 30 rounds the sleeps add up to at most 0.9 seconds.
  std::uniform_int_distribution<int> delayUs(2000, 30000);

  // The counter found on disk after the latest round that left a file; 0 means no save has been
  // seen yet.
  int lastCounter = 0;
  for (int round = 0; round < kRounds; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Each save holds the latest counter; lap keys make the file long enough
      // that a torn write would show.
      auto store = Opened(file_);
      // Continues from the value on disk, so the counter keeps growing across rounds. The loop has
      // no exit, which keeps the child from running the parent's checks below.
      for (int value = store->GetInt("Counter") + 1;; ++value) {
        // Counter is saved before the lap key, so no saved file holds a lap value above its
        // Counter. At value 57 the first save has Counter 57 and Lap7 still 7, and the second
        // raises Lap7 to 57. Swapping the two lines would break the check on each value below.
        store->SetInt("Counter", value);
        store->SetInt("Lap" + std::to_string(value % kLaps), value);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // Waits until the child is gone, so it no longer writes or holds the lock when the parent
    // opens the file.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own: " << status;

    // No file is fine only while no earlier round has left one; after that, a save must replace it
    // without a gap.
    if (!std::filesystem::exists(file_)) {
      ASSERT_EQ(lastCounter, 0) << "file vanished in round " << round;
      continue;
    }
    const json doc = SavedJson();
    ASSERT_TRUE(doc.is_object()) << "round " << round;
    const int counter = doc.value("Counter", 0);
    // Equal is allowed, because the kill may land before the child finishes its first save of the
    // round.
    EXPECT_GE(counter, lastCounter) << "round " << round;
    for (const auto& [key, value] : doc.items()) {
      ASSERT_TRUE(value.is_number_integer()) << key;
      EXPECT_LE(value.get<int>(), counter) << key << " in round " << round;
    }
    // A fresh capture for each round, so only messages from this load count.
    LogCapture loadLog;
    // The store closes at the end of the statement, leaving the lock free for the next child.
    EXPECT_EQ(Opened(file_)->GetInt("Counter"), counter);
    EXPECT_TRUE(loadLog.Entries().empty()) << "round " << round;
    lastCounter = counter;
  }
  // Without this the test would pass even if every round ended before a file appeared.
  EXPECT_GT(lastCounter, 0) << "the writer never finished a single save";
}

}  // namespace
}  // namespace engine
