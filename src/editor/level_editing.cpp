/*
 * Holds the level under edit and keeps the findings about it up to date. An operation that changes
 * the level ends in Changed, which raises the version and has Check work out the problems, the
 * buildable flag and the springs that throw off the track. Code that writes fields through
 * EditLevel has to call Changed itself, or those findings go stale. Save relies on them to refuse
 * a level with problems, and notes the version it wrote.
 */
#include "editor/level_editing.h"

#include <cmath>
#include <system_error>

#include "leveltool/default_level.h"
#include "leveltool/level_checks.h"
#include "leveltool/level_writer.h"
#include "leveltool/spring_scatter.h"
#include "scene/level_file.h"

// A missing file is not an error: editing starts from a default level, and nothing is written
// until Save. A file that exists but does not load fails with the loader's reason.
engine::Result<LevelEditing> LevelEditing::Open(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    LevelEditing editing(path, DefaultLevel(kNewLevelFloorLength, 5));
    return engine::Result<LevelEditing>::Ok(std::move(editing));
  }
  engine::Result<LevelDescription> level = LoadLevelFile(path);
  if (!level) return engine::Result<LevelEditing>::Fail(level.error());
  LevelEditing editing(path, std::move(*level));
  // The new level above skips this step, since no file holds it yet.
  editing.savedVersion_ = editing.version_;  // as on disk
  return engine::Result<LevelEditing>::Ok(std::move(editing));
}

LevelEditing::LevelEditing(std::filesystem::path path, LevelDescription level)
    : path_(std::move(path)), level_(std::move(level)) {
  Check();
}

// Through the written text, so what is listed is exactly what Save would meet.
void LevelEditing::Check() {
  const engine::Result<LevelDescription> parsed = ParseLevelFile(LevelFileText(level_), path_);
  // Parsing alone decides whether the level can be built; geometry problems come on top of that.
  // After a failed parse the list holds just that error, so it is never empty for a level that
  // cannot be built.
  buildable_ = parsed.ok();
  problems_ = parsed ? GeometryProblems(*parsed, path_) : std::vector<std::string>{parsed.error()};
  throwsOff_ = SpringsThrowingOff(level_);
}

void LevelEditing::Changed() {
  ++version_;
  Check();
  // With four springs left the valid indices are 0 to 3, so a selected spring 4 is dropped here
  // before anything looks it up.
  if (selected_ && selected_->kind == ElementKind::Spring &&
      selected_->index >= static_cast<int>(level_.springs.size()))
    selected_.reset();
  if (selected_ && selected_->kind == ElementKind::TutorialSpring && !level_.tutorialSpring)
    selected_.reset();
}

// A spring's ref is its place in level_.springs, so it holds only until springs are inserted or
// erased.
std::vector<ElementRef> LevelEditing::Elements() const {
  std::vector<ElementRef> all;
  for (int i = 0; i < static_cast<int>(level_.springs.size()); ++i)
    all.push_back({ElementKind::Spring, i});
  if (level_.tutorialSpring) all.push_back({ElementKind::TutorialSpring, 0});
  all.push_back({ElementKind::StartPoint, 0});
  all.push_back({ElementKind::SlotAnchor, 0});
  all.push_back({ElementKind::FinishLine, 0});
  return all;
}

// A spring's index has to lie inside level_.springs, as it is not tested here, in Position or in
// MoveTo. Numbers run over all springs: after three mid-track ones the first ending spring is
// "ending spring 3".
std::string LevelEditing::Label(ElementRef e) const {
  switch (e.kind) {
    case ElementKind::Spring: {
      const bool ending = level_.springs[static_cast<size_t>(e.index)].IsEndingSpring;
      return (ending ? "ending spring " : "spring ") + std::to_string(e.index);
    }
    case ElementKind::TutorialSpring:
      return "tutorial spring";
    case ElementKind::StartPoint:
      return "start point";
    case ElementKind::SlotAnchor:
      return "finish slots";
    case ElementKind::FinishLine:
      return "finish line";
  }
  return "?";
}

engine::Vector3 LevelEditing::Position(ElementRef e) const {
  switch (e.kind) {
    case ElementKind::Spring:
      return level_.springs[static_cast<size_t>(e.index)].position;
    case ElementKind::TutorialSpring:
      return level_.tutorialSpring ? level_.tutorialSpring->position : engine::Vector3{0, 0, 0};
    case ElementKind::StartPoint:
      return level_.midSpawnPos;
    case ElementKind::SlotAnchor:
      return level_.endingSpawnPos;
    case ElementKind::FinishLine:
      return {0, 0, level_.finishLine.z};
  }
  return {0, 0, 0};
}

void LevelEditing::MoveTo(ElementRef e, engine::Vector3 p) {
  // Leaves y alone, so an element keeps its height when it is dragged along the ground.
  auto ground = [&p](engine::Vector3& at) {
    at.x = p.x;
    at.z = p.z;
  };
  switch (e.kind) {
    case ElementKind::Spring:
      ground(level_.springs[static_cast<size_t>(e.index)].position);
      break;
    case ElementKind::TutorialSpring:
      if (level_.tutorialSpring) ground(level_.tutorialSpring->position);
      break;
    case ElementKind::StartPoint:
      ground(level_.midSpawnPos);
      break;
    case ElementKind::SlotAnchor:
      ground(level_.endingSpawnPos);
      break;
    case ElementKind::FinishLine:
      level_.finishLine.z = p.z;
      break;
  }
  Changed();
}

std::optional<ElementRef> LevelEditing::ElementNear(engine::Vector3 ground, float reach) const {
  std::optional<ElementRef> best;
  // Starting at `reach` makes one comparison serve as both the limit and the search for the
  // nearest. An element exactly at the limit counts, and of two equally near ones the later in
  // Elements wins.
  float bestDistance = reach;
  for (const ElementRef& e : Elements()) {
    engine::Vector3 at = Position(e);
    // The finish line is a band across the track: near anywhere along it.
    if (e.kind == ElementKind::FinishLine && std::fabs(ground.x) <= level_.finishLine.size.x / 2)
      at.x = ground.x;
    const float d = std::hypot(at.x - ground.x, at.z - ground.z);
    if (d <= bestDistance) {
      bestDistance = d;
      best = e;
    }
  }
  return best;
}

ElementRef LevelEditing::AddSpring(bool ending) {
  LevelSpring s;
  s.IsEndingSpring = ending;
  if (ending) {
    s.MaxJumpAngle = 40;
    s.position = {0, 0, level_.track.FloorLength - 0.3f};
  } else {
    // Along the middle of the floor, at the first place no other spring is near.
    s.position = {0, 0, level_.track.FloorLength * 0.5f};
    // On a floor of 50 the search tries z 25, 28 and so on to 40; the next, 43, is past 42, so it
    // goes back to 8 + 5 % 3 = 10. The changing remainder lets later passes try other places.
    // After 40 tries the last place is used even if it is taken, so a full floor cannot hang the
    // loop.
    for (int tries = 0; tries < 40; ++tries) {
      bool taken = false;
      for (const LevelSpring& other : level_.springs)
        taken = taken || engine::Distance(other.position, s.position) < 2.5f;
      if (!taken) break;
      s.position.z += 3;
      if (s.position.z > level_.track.FloorLength - 8) s.position.z = 8 + static_cast<float>(tries % 3);
    }
  }
  // Mid-track springs before the ending ones, as the files list them.
  size_t at = level_.springs.size();
  if (!ending) {
    // For two mid-track springs and one ending spring this stops at 2, and the ending spring moves
    // to index 3. The selection is then set to the new spring, so no old index is kept.
    at = 0;
    while (at < level_.springs.size() && !level_.springs[at].IsEndingSpring)
      ++at;
  }
  level_.springs.insert(level_.springs.begin() + static_cast<std::ptrdiff_t>(at), s);
  const ElementRef added{ElementKind::Spring, static_cast<int>(at)};
  selected_ = added;
  Changed();
  return added;
}

std::optional<ElementRef> LevelEditing::AddTutorialSpring() {
  if (level_.tutorialSpring) return std::nullopt;
  LevelSpring s;
  // A floor of 20 puts it at z 6; from about 33.4 upwards it stays at 10.
  s.position = {0, 0, std::min(10.0f, level_.track.FloorLength * 0.3f)};
  level_.tutorialSpring = s;
  selected_ = ElementRef{ElementKind::TutorialSpring, 0};
  Changed();
  return selected_;
}

bool LevelEditing::AddMaze(int seed) {
  if (level_.maze) return false;
  LevelMaze m;
  m.cellSize = 3.3f;
  // Rounds down so the cells fit the floor: a width of 10 gives 10 / 3.3 = 3 columns. A floor
  // narrower than one cell still gets one.
  m.columns = std::clamp(static_cast<int>(level_.track.floorWidth / m.cellSize), 1, 32);
  m.rows = 4;
  // Clear of the start row, whose runners must not start inside it.
  m.fromZ = std::max(2.0f, level_.midSpawnPos.z + 2.0f);
  m.seed = seed;
  level_.maze = m;
  Changed();
  return true;
}

void LevelEditing::RemoveMaze() {
  if (!level_.maze) return;
  level_.maze.reset();
  Changed();
}

bool LevelEditing::RemoveSelected() {
  if (!selected_) return false;
  if (selected_->kind == ElementKind::Spring) {
    level_.springs.erase(level_.springs.begin() + selected_->index);
  } else if (selected_->kind == ElementKind::TutorialSpring) {
    level_.tutorialSpring.reset();
  } else {
    return false;
  }
  // After spring 2 is erased its index would name the former spring 3, and another Delete would
  // remove that one.
  selected_.reset();
  Changed();
  return true;
}

int LevelEditing::ScatterSprings(uint64_t seed, float spacing) {
  ScatterSettings settings;
  settings.spacing = spacing;
  // The leading :: picks the free function; without it the name would find this member.
  const int placed = ::ScatterSprings(level_, seed, settings);
  selected_.reset();
  Changed();
  return placed;
}

engine::Status LevelEditing::Save() {
  if (!Valid()) return engine::Status::Fail("not saved: " + problems_.front());
  engine::Status saved = SaveLevelFile(path_, level_);
  // Noted only after a successful write, so a failed one does not mark the edits as saved.
  if (saved) savedVersion_ = version_;
  return saved;
}
