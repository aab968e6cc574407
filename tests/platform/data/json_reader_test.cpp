/*
 * Pins down how JSON text becomes typed values and how each refusal is worded. Most reads start at
 * the root value of a reader parsed from a string; a failed read returns false and leaves its
 * message in that reader, so tests look at both. A reader keeps its first error until it is taken,
 * which is why cases that expect different errors parse their text again. The DataFile tests go
 * through JsonReader::Open instead, with real entries in a temporary directory.
 */
#include "platform/data/json_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Parse puts this name at the front of its errors. The text comes in as an argument, so no file of
// this name has to exist.
const fs::path kName = "data.json";

// Fails the test when the text does not parse, but still hands back a reader, over an empty
// object, so that the caller can run on. ASSERT is not possible here because it needs a function
// that returns void.
JsonReader Parsed(const std::string& text) {
  Result<JsonReader> parsed = JsonReader::Parse(text, kName);
  EXPECT_TRUE(parsed.ok()) << parsed.error();
  if (!parsed) return std::move(*JsonReader::Parse("{}", kName));
  return std::move(*parsed);
}

// Gives "(parsed)" for text that is accepted, so a table can expect success or an error through
// the same string comparison.
std::string ParseError(const std::string& text, JsonLimits limits = {}) {
  const Result<JsonReader> parsed = JsonReader::Parse(text, kName, limits);
  return parsed ? std::string("(parsed)") : parsed.error();
}

// One read of the document below per row, and the error it must give.
struct ReadCase {
  const char* what;
  // Returns what the typed read returned. The lambdas write into locals of the test through
  // references, so they must not outlive it.
  std::function<bool(const JsonValue&)> read;
  std::string error;  // empty: the read succeeds
};

// The numbers sit at type limits: huge is 2^64 - 1, too big for a signed 64-bit integer; tiny fits
// a double but becomes 0 as a float; vast is above the largest float, about 3.4e38.
constexpr const char* kDocument = R"({
  "count": 4, "fraction": 3.5, "written": 4.0, "huge": 18446744073709551615,
  "word": "yes", "empty": "", "lines": "a\nb", "flag": true,
  "tiny": 1e-50, "vast": 1e39, "zero": 0, "negative": -4, "far": 20000,
  "point": [1, 2, 3], "pair": [1, 2], "backwards": [6, 4],
  "long": [11111111, 22222222, 33333333, 44444444, 55555555],
  "nested": {"inner": [0, {"deep": "x"}]}
})";

TEST(JsonValue, TypedReadsRefuseWithPathAndReason) {
  // The third member makes the minimum exclusive. A value of 0 is therefore refused under
  // kPositive with "greater than 0", but accepted under kLength, which refuses only what lies
  // below 0.
  constexpr NumberBounds kPositive{0, 100, true};
  constexpr NumberBounds kLength{0, 10000};
  float f = 0;
  double d = 0;
  int i = 0;
  bool b = false;
  std::string s;
  Vector3 v3{0.0f, 0.0f, 0.0f};
  Vector2 v2{0.0f, 0.0f};
  const std::vector<ReadCase> cases = {
      {"whole number", [&](const JsonValue& r) { return r.ReadInteger("count", 2, 10, i); }, ""},
      {"fraction as a whole number", [&](const JsonValue& r) { return r.ReadInteger("fraction", 0, 9, i); },
       "data.json: fraction: must be a whole number, got 3.5"},
      {"4.0 is written as a float", [&](const JsonValue& r) { return r.ReadInteger("written", 0, 9, i); },
       "data.json: written: must be a whole number, got 4.0"},
      {"whole number out of range", [&](const JsonValue& r) { return r.ReadInteger("count", 5, 10, i); },
       "data.json: count: must be a whole number from 5 to 10, got 4"},
      {"beyond signed 64 bits", [&](const JsonValue& r) { return r.ReadInteger("huge", 0, 9, i); },
       "data.json: huge: must be a whole number from 0 to 9, got 18446744073709551615"},
      {"word as a number", [&](const JsonValue& r) { return r.ReadNumber("word", kLength, f); },
       "data.json: word: must be a number, got \"yes\""},
      {"word as a boolean", [&](const JsonValue& r) { return r.ReadBoolean("word", b); },
       "data.json: word: must be true or false, got \"yes\""},
      {"number as a name", [&](const JsonValue& r) { return r.ReadName("count", s); },
       "data.json: count: must be a string, got 4"},
      {"empty name", [&](const JsonValue& r) { return r.ReadName("empty", s); },
       "data.json: empty: must not be empty"},
      {"name across lines", [&](const JsonValue& r) { return r.ReadName("lines", s); },
       "data.json: lines: must not contain control characters, got \"a\\nb\""},
      {"below an inclusive minimum", [&](const JsonValue& r) { return r.ReadNumber("negative", kLength, f); },
       "data.json: negative: must be a number of 0 or more, got -4"},
      {"at an exclusive minimum", [&](const JsonValue& r) { return r.ReadNumber("zero", kPositive, f); },
       "data.json: zero: must be a number greater than 0, got 0"},
      {"above the maximum", [&](const JsonValue& r) { return r.ReadNumber("far", kLength, f); },
       "data.json: far: must be a number of 10000 or less, got 20000"},
      // Greater than 0 as a double, but the float it is stored as is 0.
      {"rounds to 0 as a float", [&](const JsonValue& r) { return r.ReadNumber("tiny", kPositive, f); },
       "data.json: tiny: must be a number greater than 0, got 1e-50"},
      {"fine as a double", [&](const JsonValue& r) { return r["tiny"].AsNumber(kPositive, d); }, ""},
      {"infinite as a float", [&](const JsonValue& r) { return r.ReadNumber("vast", {}, f); },
       "data.json: vast: must be a number a single-precision float can hold"},
      {"short vector", [&](const JsonValue& r) { return r.ReadVector3("pair", kLength, v3); },
       "data.json: pair: must be an array of 3 numbers [x, y, z], got [1,2]"},
      {"vector element out of range",
       [&](const JsonValue& r) {
         // The elements 1 and 2 fit the bounds and 3 does not, so the error path carries the index
         // of the element at fault, point[2], rather than just the field.
         return r.ReadVector3("point", {0, 2}, v3);
       },
       "data.json: point[2]: must be a number of 2 or less, got 3"},
      {"range upside down", [&](const JsonValue& r) { return r.ReadRange("backwards", kLength, v2); },
       "data.json: backwards: the lowest must not exceed the highest, got [6,4]"},
      {"long value is cut", [&](const JsonValue& r) { return r.ReadRange("long", kLength, v2); },
       "data.json: long: must be an array of 2 numbers [lowest, highest], got "
       "[11111111,22222222,33333333,44444444,..."},
      {"deep path", [&](const JsonValue& r) { return r["nested"]["inner"][1]["deep"].AsBoolean(b); },
       "data.json: nested.inner[1].deep: must be true or false, got \"x\""},
      {"not an object", [&](const JsonValue& r) { return r["point"].Fields({"x"}, {}); },
       "data.json: point: must be an object, got [1,2,3]"},
      {"absent optional field", [&](const JsonValue& r) { return r.ReadNumber("missing", kLength, f); }, ""},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Parsed again for each row: with a shared reader the first row's error would stay and hide
    // the later ones.
    JsonReader reader = Parsed(kDocument);
    const bool read = c.read(reader.root());
    EXPECT_EQ(read, c.error.empty());
    // Only the start of the message is compared, so a row may leave out its tail. For a row with
    // an empty error this holds for any text, and the ok() check below is what shows that nothing
    // was recorded.
    EXPECT_EQ(reader.error().substr(0, c.error.size()), c.error) << reader.error();
    EXPECT_EQ(reader.ok(), c.error.empty());
  }
}

TEST(JsonValue, ReadsStoreTheValueAndAFailedReadLeavesItAlone) {
  JsonReader reader = Parsed(kDocument);
  const JsonValue root = reader.root();
  float f = -1;
  ASSERT_TRUE(root.ReadNumber("tiny", {0, 1}, f));  // an inclusive 0 takes the stored 0
  EXPECT_EQ(f, 0.0f);
  // Starting from 7 makes a partial write visible: a read that stored elements as it checked them
  // would leave 1, 2, 7 behind.
  Vector3 v{7.0f, 7.0f, 7.0f};
  EXPECT_FALSE(root.ReadVector3("point", {0, 2}, v));  // [1, 2] are fine, 3 is not
  EXPECT_EQ(v, Vector3(7, 7, 7));
  float kept = 5;
  // An absent field counts as success and keeps the caller's default. The bounds are not applied
  // to that default: 5 stays although it lies outside 0 to 1.
  EXPECT_TRUE(root.ReadNumber("absent", {0, 1}, kept));
  EXPECT_EQ(kept, 5.0f);
  // The refused read above has left an error in the reader, yet later reads still work and store
  // their values.
  ASSERT_TRUE(root.ReadVector3("point", {}, v));
  EXPECT_EQ(v, Vector3(1, 2, 3));
}

TEST(JsonValue, FieldsRefusesUnknownBeforeMissingAndNamesTheAllowedFields) {
  JsonReader reader = Parsed(R"({"a": 1, "typo": 2})");
  // Required names come first, optional ones second. Here b is missing and typo is unknown; the
  // unknown field is reported, since a misspelt name often explains the missing one. The list in
  // the message runs through both groups in the order given.
  EXPECT_FALSE(reader.root().Fields({"a", "b"}, {"c"}));
  EXPECT_EQ(reader.error(), "data.json: typo: unknown field; the fields here are a, b, c");

  JsonReader missing = Parsed(R"({"nested": {"a": 1}})");
  // Both b and c are missing, and the first in the list is the one named.
  EXPECT_FALSE(missing.root()["nested"].Fields({"a", "b", "c"}, {}));
  EXPECT_EQ(missing.error(), "data.json: nested.b: missing required field");

  JsonReader top = Parsed("[1, 2]");
  // The root has no path of its own, so it appears as (file), and the message says "a JSON object"
  // where a nested value gets "an object".
  EXPECT_FALSE(top.root().Fields({}, {}));
  EXPECT_EQ(top.error(), "data.json: (file): must be a JSON object, got [1,2]");
}

TEST(JsonReader, KeepsTheFirstErrorUntilTakenAndValuesOutliveAMove) {
  JsonReader reader = Parsed(R"({"a": "x", "b": "y"})");
  const JsonValue a = reader.root()["a"];
  // Fail returns false just as a refused read does, and files the message under the value's own
  // path. The call after it changes nothing because an error is already held.
  EXPECT_FALSE(a.Fail("first"));
  EXPECT_FALSE(reader.Fail("b", "second"));
  EXPECT_EQ(reader.error(), "data.json: a: first");
  EXPECT_EQ(reader.status().error(), "data.json: a: first");

  // The value a was taken before the move. It must still reach its text afterwards, and a failure
  // reported through it must land in moved, as the last lines check.
  JsonReader moved = std::move(reader);
  // Taking the error also clears it, which is what lets "again" be recorded further down.
  EXPECT_EQ(moved.TakeError(), "data.json: a: first");
  EXPECT_TRUE(moved.ok());
  EXPECT_TRUE(moved.status().ok());
  EXPECT_EQ(a.StringView(), "x");
  EXPECT_FALSE(a.Fail("again"));
  EXPECT_EQ(moved.error(), "data.json: a: again");
}

TEST(JsonReader, RefusesDuplicatesAndBadSyntaxWhicheverComesFirst) {
  struct Row {
    const char* what;
    std::string text;
    std::string error;
  };
  // Whichever mistake stands first in the text is reported. In {"a": 1, "a": 2, the repeated key
  // comes before the early end, while in {"a": 1 "a": 2} the missing comma comes before the second
  // key. Keys are compared within one object only, so siblings may share them.
  const std::vector<Row> rows = {
      {"top-level duplicate", R"({"a": 1, "a": 2})", "data.json: a: appears more than once"},
      {"duplicate in an array's object", R"({"s": [{"y": 1}, {"y": 1, "y": 2}]})",
       "data.json: s[1].y: appears more than once"},
      {"duplicate after nested arrays", R"({"m": [[0, [1]], {"k": 0, "k": 1}]})",
       "data.json: m[1].k: appears more than once"},
      {"duplicate before a syntax error", R"({"a": 1, "a": 2, )", "data.json: a: appears more than once"},
      {"syntax error before a duplicate", R"({"a": 1 "a": 2})", "data.json: (file): not valid JSON: "},
      {"same key in sibling objects", R"([{"a": 1}, {"a": 2}])", "(parsed)"},
      {"empty text", "", "data.json: (file): not valid JSON: "},
      {"number overflow", "[1e400]", "data.json: (file): not valid JSON: number overflow"},
      {"broken UTF-8 is not echoed", "[\"\xff\"]", "data.json: (file): not valid JSON: "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string error = ParseError(row.text);
    EXPECT_EQ(error.substr(0, row.error.size()), row.error) << error;
    // No byte of broken input may leak into the message. The cast matters where char is signed:
    // 0xFF would be -1 there and pass as less than 0x80.
    for (const char c : error)
      EXPECT_LT(static_cast<unsigned char>(c), 0x80) << error;
  }
}

TEST(JsonReader, RefusesNestingPastTheLimitWithoutRecursing) {
  // Deep enough to overflow the stack of any recursive parse or teardown.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_EQ(ParseError(deep), "data.json: (file): nests arrays and objects more than 64 deep");
  // Without closing brackets the text is also bad syntax, but the depth limit is reached first, at
  // the 65th bracket, and is what gets reported.
  const std::string unclosed = std::string(100000, '[');
  EXPECT_EQ(ParseError(unclosed), "data.json: (file): nests arrays and objects more than 64 deep");
  // Objects must count towards the depth just as arrays do. This text is left unclosed as well.
  const std::string objects = [] {
    std::string text;
    for (int i = 0; i < 100000; ++i)
      text += R"({"a":)";
    return text;
  }();
  EXPECT_EQ(ParseError(objects), "data.json: (file): nests arrays and objects more than 64 deep");

  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The limit itself is allowed: with maxDepth 4, four levels parse and the fifth is refused.
  EXPECT_EQ(ParseError(nested(4), {.maxDepth = 4}), "(parsed)");
  EXPECT_EQ(ParseError(nested(5), {.maxDepth = 4}),
            "data.json: (file): nests arrays and objects more than 4 deep");
}

// Gives each test an empty directory of its own, with the process id in its name so that test
// processes running side by side do not share it.
class DataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sprung-data-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, for instance after a
    // crash that skipped TearDown.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the size exact, which the byte limit tests rely on. The temporary stream
    // closes at the end of the statement, so the text is on disk before the path is returned.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }

  fs::path dir_;
};

TEST_F(DataFile, OpensOnlySmallRegularFiles) {
  fs::create_directories(dir_ / "folder.json");
  ASSERT_EQ(::mkfifo((dir_ / "pipe.json").c_str(), 0600), 0);
  // Two brackets and 99 spaces make 101 bytes, one more than the limit used below.
  Write("big.json", "[" + std::string(99, ' ') + "]");
  // The link exists but its target does not. It is reported like a missing file, so the check
  // follows links.
  fs::create_symlink(dir_ / "gone.json", dir_ / "dangling.json");
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"missing.json", "does not exist"},
      {"dangling.json", "does not exist"},
      {"folder.json", "is a directory, not a file"},
      {"pipe.json", "is not a regular file"},  // and opening it does not wait for a writer
      {"big.json", "is larger than 100 bytes"},
  };
  for (const auto& [name, reason] : rows) {
    SCOPED_TRACE(name);
    const Result<JsonReader> opened = JsonReader::Open(dir_ / name, {.maxBytes = 100});
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error(), (dir_ / name).string() + ": (file): " + reason);
  }

  // With 98 spaces the file is exactly 100 bytes, and the limit is inclusive.
  const fs::path exact = Write("exact.json", "[" + std::string(98, ' ') + "]");
  EXPECT_TRUE(JsonReader::Open(exact, {.maxBytes = 100}).ok());
  fs::create_symlink(exact, dir_ / "link.json");
  const Result<JsonReader> linked = JsonReader::Open(dir_ / "link.json", {.maxBytes = 100});
  ASSERT_TRUE(linked.ok()) << linked.error();
  // The reader keeps the path it was given, not the target of the link, so errors name the file
  // the caller asked for.
  EXPECT_EQ(linked->file(), dir_ / "link.json");
  EXPECT_TRUE(linked->root().IsArray());
}

}  // namespace
}  // namespace engine
