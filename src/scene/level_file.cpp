/*
 * Turns a JSON level file into a LevelDescription, and a level set file into an ordered list of
 * checked paths. Both readers record a fault on a JsonReader and hand it back as a failed Result.
 * A level stops at its first fault, while a set gathers those of its entries: CheckEntry vets the
 * path, LoadLevelFile the contents, and ReadTutorialLevels then tests its indices against the
 * number of levels. The public functions run these readers through Guarded, which turns exceptions
 * into errors as well.
 */
#include "scene/level_file.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/data/data_error.h"
#include "platform/data/json_reader.h"
#include "platform/data/number_text.h"
#include "scene/elements/level_element_kinds.h"

namespace fs = std::filesystem;

using engine::JsonReader;
using engine::JsonValue;
using engine::NumberText;
using engine::Result;

namespace {

constexpr int kMinRunners = 2;
constexpr int kMaxRunners = 10;

// The level's own fields, read before any kind of element.
constexpr std::string_view kLevelFields[] = {"name", "runnerCount", "centerPlayerOnStartLane"};

// The top level's fields: the level's own, then each kind's, the required
// before the optional, in the order of the kinds.
bool CheckTopLevelFields(const JsonValue& level) {
  std::vector<std::string_view> required(std::begin(kLevelFields), std::end(kLevelFields));
  std::vector<std::string_view> optional;
  // Each kind brings its own field names, so a field that no listed kind declares is refused as
  // unknown.
  for (const LevelElementKind* kind : LevelElementKinds()) {
    required.insert(required.end(), kind->requiredFields.begin(), kind->requiredFields.end());
    optional.insert(optional.end(), kind->optionalFields.begin(), kind->optionalFields.end());
  }
  return level.Fields(required, optional);
}

Result<LevelDescription> ReadLevelFrom(Result<JsonReader> opened) {
  if (!opened) return Result<LevelDescription>::Fail(opened.error());
  const JsonReader& reader = *opened;
  const JsonValue level = reader.root();
  LevelDescription d;
  bool ok = CheckTopLevelFields(level) && level.ReadName("name", d.name) &&
            level.ReadInteger("runnerCount", kMinRunners, kMaxRunners, d.runnerCount) &&
            level.ReadBoolean("centerPlayerOnStartLane", d.centerPlayerOnStartLane);
  // Once ok is false the remaining kinds are skipped, so the reported error is the first one met
  // and no kind works from values an earlier one failed to read.
  for (const LevelElementKind* kind : LevelElementKinds())
    ok = ok && kind->read(level, d);
  if (!ok) return Result<LevelDescription>::Fail(reader.error());
  return Result<LevelDescription>::Ok(std::move(d));
}

Result<LevelDescription> ReadLevel(const fs::path& path) {
  return ReadLevelFrom(JsonReader::Open(path));
}

// Level sets -----------------------------------------------------------------

// True when `path` lies strictly below `folder`; both are already resolved.
bool IsInside(const fs::path& path, const fs::path& folder) {
  // Compares whole path parts, not characters: "/a/levels2/x.json" is not inside "/a/levels",
  // though the text begins the same way.
  auto part = path.begin();
  for (const fs::path& folderPart : folder) {
    if (folderPart.empty()) continue;  // the trailing separator of "a/b/"
    if (part == path.end() || *part != folderPart) return false;
    ++part;
  }
  // Something must remain after the folder's own parts, so the folder itself does not count as
  // inside, with or without a trailing separator.
  return part != path.end() && !part->empty();
}

// Checks one entry of "levels", recording its problem on the reader. `joined`
// receives the entry joined with the folder and `resolved` its real path.
bool CheckEntry(const JsonValue& entry, const fs::path& folder, const fs::path& realFolder, fs::path& joined,
                fs::path& resolved) {
  if (!entry.IsString())
    return entry.Fail("must be the path of a level file relative to the level set's folder, got " +
                      entry.Shown());
  const std::string_view text = entry.StringView();
  const fs::path relative(text);
  if (text.empty()) return entry.Fail("must not be empty");
  if (engine::HasControlCharacter(text))
    return entry.Fail("must not contain control characters, got " + entry.Shown());
  // Joining an absolute path with / discards the left side, so such an entry would leave the
  // folder out altogether.
  if (relative.has_root_path())
    return entry.Fail("must be relative to the level set's folder, got " + entry.Shown());
  if (std::any_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; }))
    return entry.Fail("must not contain \"..\": level files stay inside the level set's folder, got " +
                      entry.Shown());

  // A set file given by its bare name has no folder, and the entry then stays as written.
  // Otherwise "./level_0.json" under "assets/levels" becomes "assets/levels/level_0.json".
  joined = folder.empty() ? relative : (folder / relative).lexically_normal();
  std::error_code ec;
  // Follows symbolic links but accepts a path whose end does not exist, so a missing file gets as
  // far as its own message below.
  resolved = fs::weakly_canonical(joined, ec);
  if (ec) return entry.Fail("cannot be resolved: " + ec.message());
  // The ".." test sees only the written text; this one also catches a link that leads out of the
  // folder.
  if (!IsInside(resolved, realFolder))
    return entry.Fail("resolves to " + engine::ShownString(resolved.string()) +
                      ", outside the level set's folder " + engine::ShownString(realFolder.string()));
  // Only absence is refused here. Other trouble, such as a directory in place of a file, is left
  // for LoadLevelFile to report.
  if (fs::status(joined, ec).type() == fs::file_type::not_found)
    return entry.Fail("names a level file that does not exist: " + engine::ShownString(joined.string()));
  return true;
}

// Reads "tutorialLevels" into `set`, one problem per bad index in `problems`.
void ReadTutorialLevels(JsonReader& reader, const JsonValue& tutorial, std::size_t levelCount, LevelSet& set,
                        std::vector<std::string>& problems) {
  if (!tutorial.IsArray()) {
    tutorial.Fail("must be an array of level indices, got " + tutorial.Shown());
    problems.push_back(reader.TakeError());
    return;
  }
  // With 3 levels, indices 0 and 1 pass, 2 is refused as the last level and 3 as out of range.
  // With a single level no index passes.
  const auto count = static_cast<std::int64_t>(levelCount);
  for (std::size_t k = 0; k < tutorial.size(); ++k) {
    const JsonValue item = tutorial[k];
    std::int64_t index = 0;
    if (!item.AsWholeNumber(index)) {
      // Recorded by the read.
    } else if (index < 0 || index >= count) {
      item.Fail("must be the index of a level, from 0 to " + NumberText(count - 1) + ", got " + item.Shown());
    } else if (const auto first = std::find(set.tutorialLevels.begin(), set.tutorialLevels.end(), index);
               first != set.tutorialLevels.end()) {
      item.Fail("lists level " + NumberText(index) + " again (first at " +
                tutorial[static_cast<std::size_t>(first - set.tutorialLevels.begin())].path() + ")");
    } else if (index == count - 1) {
      // Skipping moves on to the next index without wrapping, so a tutorial
      // level at the end would leave nothing after it to play.
      item.Fail("must not be the last level (" + NumberText(index) +
                "): once the tutorial is over, skipping needs a level after the highest tutorial level");
    }
    // The chain above records at most one fault per item. Taking it must leave the reader without
    // an error, or the next item would be judged by this one's.
    if (!reader.ok()) {
      problems.push_back(reader.TakeError());
      // Negative indices are refused before the duplicate search, so -1 never matches: a bad index
      // listed twice gets its own reason both times, not "again".
      set.tutorialLevels.push_back(-1);  // keeps positions for the "first at" of later entries
    } else {
      set.tutorialLevels.push_back(static_cast<int>(index));
    }
  }
}

Result<LevelSet> ReadLevelSet(const fs::path& path) {
  Result<JsonReader> opened = JsonReader::Open(path);
  if (!opened) return Result<LevelSet>::Fail(opened.error());
  JsonReader& reader = *opened;
  const JsonValue root = reader.root();
  if (!root.Fields({"levels"}, {"tutorialLevels"})) return Result<LevelSet>::Fail(reader.error());
  const JsonValue levels = root["levels"];
  if (!levels.IsArray()) {
    levels.Fail("must be an array of level file paths, got " + levels.Shown());
    return Result<LevelSet>::Fail(reader.error());
  }
  if (levels.size() == 0) {
    levels.Fail("must name at least one level file");
    return Result<LevelSet>::Fail(reader.error());
  }
  const fs::path folder = path.parent_path();
  std::error_code ec;
  // The "." stands in only for resolving; `folder` itself stays empty so that CheckEntry keeps the
  // entries as written.
  const fs::path realFolder = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) {
    reader.Fail({}, "its folder cannot be resolved: " + ec.message());
    return Result<LevelSet>::Fail(reader.error());
  }

  std::vector<std::string> problems;
  LevelSet set;
  std::vector<fs::path> resolvedLevels;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const JsonValue entry = levels[i];
    fs::path joined;
    fs::path resolved;
    if (CheckEntry(entry, folder, realFolder, joined, resolved)) {
      // Compares real paths, so "a.json", "./a.json" and a link to either count as one file.
      const auto same = std::find(resolvedLevels.begin(), resolvedLevels.end(), resolved);
      if (same != resolvedLevels.end())
        entry.Fail("names the same file as " +
                   levels[static_cast<std::size_t>(same - resolvedLevels.begin())].path());
    }
    // A level is loaded only when its entry passed, so each entry adds at most one problem. The
    // loaded description is dropped, since the set keeps just the paths.
    if (!reader.ok()) {
      problems.push_back(reader.TakeError());
    } else if (const Result<LevelDescription> level = LoadLevelFile(joined); !level) {
      problems.push_back(level.error());
    }
    // Refused entries are added too, which keeps positions equal to level indices for the "same
    // file" message. One refused before resolving adds an empty path, which cannot equal that of
    // an entry that passed CheckEntry.
    set.levels.push_back(joined);
    resolvedLevels.push_back(resolved);
  }

  if (root.Has("tutorialLevels"))
    ReadTutorialLevels(reader, root["tutorialLevels"], levels.size(), set, problems);

  // A single problem fails the whole set, so the placeholder indices and refused paths stored
  // above never reach a caller.
  if (!problems.empty()) {
    std::string joinedProblems;
    for (const std::string& problem : problems)
      joinedProblems += (joinedProblems.empty() ? "" : "\n") + problem;
    return Result<LevelSet>::Fail(std::move(joinedProblems));
  }
  return Result<LevelSet>::Ok(std::move(set));
}

// Keeps the promise that nothing escapes: only an allocation failure or a
// library fault can land here.
template <typename T, typename Read>
Result<T> Guarded(const fs::path& path, Read read) {
  try {
    return read(path);
  } catch (const std::exception& e) {
    return Result<T>::Fail(
        engine::DataErrorLine(path, engine::kWholeFileField, std::string("cannot be loaded: ") + e.what()));
  } catch (...) {
    return Result<T>::Fail(engine::DataErrorLine(path, engine::kWholeFileField, "cannot be loaded"));
  }
}

}  // namespace

Result<LevelDescription> LoadLevelFile(const fs::path& path) {
  // The description type is spelled out because it appears only in Guarded's return type and
  // cannot be deduced.
  return Guarded<LevelDescription>(path, ReadLevel);
}

Result<LevelDescription> ParseLevelText(std::string_view text, const fs::path& path) {
  // Adapts the two-argument parse to the single path that Guarded passes. The lambda holds a view,
  // not a copy of the text, and has finished by the time Guarded returns.
  return Guarded<LevelDescription>(
      path, [text](const fs::path& p) { return ReadLevelFrom(JsonReader::Parse(text, p)); });
}

Result<LevelSet> LoadLevelSet(const fs::path& path) {
  return Guarded<LevelSet>(path, ReadLevelSet);
}
