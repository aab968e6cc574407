/*
 * Checks how text from outside is made fit for a one-line error message. Well-formed UTF-8 passes
 * through unchanged, while control characters and bytes that do not decode become \xNN. The first
 * two tests call the functions directly, and the last one sends an odd file name through
 * JsonReader::Open to show that its errors take the same route.
 */
#include "platform/data/data_error.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/data/json_reader.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(PrintableText, KeepsWellFormedTextAndEscapesEveryOtherByte) {
  struct Row {
    const char* what;
    std::string text;
    std::string shown;
  };
  // Where shown has a doubled backslash it holds the four characters \xE9, while text holds the
  // single byte. Some literals are split in two because a hex escape takes in every hex digit
  // after it: \x80b would be read as one escape.
  const Row rows[] = {
      {"plain", "levels/level_0.json", "levels/level_0.json"},
      {"accents and other scripts", "niveau_\xC3\xA9t\xC3\xA9_\xE5\xA5\xBD.json",
       "niveau_\xC3\xA9t\xC3\xA9_\xE5\xA5\xBD.json"},
      {"a four-byte character", "\xF0\x9F\x8F\x81.json", "\xF0\x9F\x8F\x81.json"},
      {"a Latin-1 byte", "caf\xE9.json", "caf\\xE9.json"},
      {"a lone continuation byte",
       "a\x80"
       "b",
       "a\\x80b"},
      {"a sequence cut short at the end", "a\xE2\x82", "a\\xE2\\x82"},
      {"a sequence cut short by a plain byte", "\xE2\x82x", "\\xE2\\x82x"},
      {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
      {"an overlong three-byte form", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
      {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"a terminal colour command", "\x1B[31mred", "\\x1B[31mred"},
      {"a line break", "a\nb\r", "a\\x0Ab\\x0D"},
      {"DEL", "a\x7F", "a\\x7F"},
      {"a C1 command introducer",
       "a\xC2\x9B"
       "2J",
       "a\\xC2\\x9B2J"},
      {"the first character past the C1 controls", "\xC2\xA0", "\xC2\xA0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(PrintableText(row.text), row.shown);
  }
}

TEST(DataErrorLine, ShowsEveryPartPrintablyOnOneLine) {
  // An empty path is shown as (file), and the newline inside the name becomes \x0A.
  EXPECT_EQ(DataErrorLine("bad\xFF\n.json", "", "does not\x1B exist"),
            "bad\\xFF\\x0A.json: (file): does not\\x1B exist");
  EXPECT_EQ(DataErrorLine("a.json", "springs[0]", "must be an object"),
            "a.json: springs[0]: must be an object");
}

// A file name as the file system gives it, not valid UTF-8, reaches the error
// escaped rather than raw.
TEST(DataErrorLine, AFileNameFromTheFileSystemIsEscapedWhenEchoed) {
  const fs::path dir = fs::temp_directory_path() / ("sprung-data-error-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path missing = dir / "level\xE9\x1B[2J.json";
  const Result<JsonReader> opened = JsonReader::Open(missing);
  // The error is already held in opened, so the directory can go before an ASSERT has a chance to
  // leave the test early.
  fs::remove_all(dir);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error(), dir.string() + "/level\\xE9\\x1B[2J.json: (file): does not exist");
}

}  // namespace
}  // namespace engine
