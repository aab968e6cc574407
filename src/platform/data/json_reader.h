#pragma once
// Reads a JSON data file and checks it as it is read: the one way data files
// (levels, level sets, and what comes after them) are loaded.
//
// Opening reads the file safely (see data_file.h) and parses it, refusing
//   - text that is not JSON: "not valid JSON: <the parser's reason>";
//   - a field given twice in one object, named by its path: the parser would
//     keep only the last, hiding the author's mistake;
//   - arrays and objects nested deeper than JsonLimits::maxDepth, before any
//     deep structure is built, so no input can drive the reading into deep
//     recursion.
// Whichever of these comes first in the file is the one reported. Then the
// loader walks the document from root() with the checked reads of JsonValue;
// the reader keeps the first problem they find.
//
//   Result<JsonReader> opened = JsonReader::Open(path);
//   if (!opened) return Result<Level>::Fail(opened.error());
//   JsonReader& reader = *opened;
//   Level level;
//   if (!ReadLevel(reader.root(), level)) return Result<Level>::Fail(reader.error());
//
// Not thread-safe; a reader and its values belong to one thread at a time.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/data/data_file.h"
#include "platform/data/json_value.h"

namespace engine {

struct JsonLimits {
  std::uintmax_t maxBytes = kMaxDataFileBytes;
  // Arrays and objects open at once; the outermost counts as 1. Far beyond
  // any data file of the game, which nests four deep.
  int maxDepth = 64;
};

class JsonReader {
 public:
  // Reads and parses the file at `path`; errors name `path` as given.
  static Result<JsonReader> Open(const std::filesystem::path& path, const JsonLimits& limits = {});
  // Parses `text` as the contents of `file`, which errors name; maxBytes is
  // not applied.
  static Result<JsonReader> Parse(std::string_view text, const std::filesystem::path& file,
                                  const JsonLimits& limits = {});

  JsonReader(JsonReader&&) noexcept;
  JsonReader& operator=(JsonReader&&) noexcept;
  ~JsonReader();

  const std::filesystem::path& file() const;
  // The whole document; its path is empty, so its errors name "(file)".
  JsonValue root() const;

  // Records "<file>: <field>: <reason>" unless an error is already kept; an
  // empty field names the whole file. Returns false.
  bool Fail(std::string_view field, std::string_view reason);
  bool ok() const;
  // The first error, or empty.
  const std::string& error() const;
  // The first error, as a Status.
  Status status() const;
  // The first error, cleared from the reader so that the next problem can be
  // recorded: for a loader that reports one problem per entry of a list
  // rather than one per file. Empty when there is none.
  std::string TakeError();

 private:
  explicit JsonReader(std::unique_ptr<data_internal::JsonState> state);

  // On the heap, so that moving the reader leaves its values valid.
  std::unique_ptr<data_internal::JsonState> state_;
};

}  // namespace engine
