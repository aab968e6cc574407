// Meshes built once and reused: within a run from memory, across runs from
// the cache directory; changed geometry or settings build anew, and a damaged
// cache file is ignored, rebuilt and replaced.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/collider.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;
using Source = NavigationSystem::MeshSource;

// One run of a game: an engine holding a 10 x 40 floor with a block across
// its middle (at `blockX`), scanned with the cache in `dir`.
struct GameRun {
  explicit GameRun(const fs::path& dir, float blockX = 0) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 40});
    block = &Box("block", {blockX, 1, 0}, {6, 2, 2});
    nav().Cache().SetDirectory(dir);
  }
  GameObject& Box(const char* name, Vector3 center, Vector3 size) {
    GameObject& go = engine.GetScene().CreateObject(name);
    go.transform().SetPosition(center);
    go.AddComponent<BoxCollider>().size = size;
    return go;
  }
  NavigationSystem& nav() { return NavigationSystem::Active(engine); }
  Source Scan() {
    nav().Scan();
    return nav().LastMeshSource();
  }
  std::vector<Vector3> Path() {
    std::vector<Vector3> corners;
    EXPECT_TRUE(nav().FindPath({0, 1, -8}, {0, 1, 8}, corners));
    return corners;
  }

  Engine engine;
  GameObject* block = nullptr;
};

class NavMeshCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sprung-navmesh-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    dir_ = root_ / "sprung" / "navmesh";  // made by the first store
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Every file in the cache directory.
  std::vector<fs::path> Files() const {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_, ec))
      files.push_back(entry.path());
    return files;
  }
  // The one entry file the cache holds.
  fs::path OnlyEntry() const {
    const std::vector<fs::path> files = Files();
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files.front();
  }

  fs::path root_;
  fs::path dir_;
};

TEST_F(NavMeshCacheTest, TheSameLevelIsBuiltOnceThenLoadedFromMemoryAndInLaterRunsFromDisk) {
  GameRun first(dir_);
  EXPECT_EQ(first.Scan(), Source::Built);
  const std::vector<Vector3> built = first.Path();
  const int polygons = first.nav().PolygonCount();
  EXPECT_EQ(OnlyEntry().extension(), ".navmesh");

  // The level loaded again in the same run.
  EXPECT_EQ(first.Scan(), Source::Memory);
  EXPECT_EQ(first.Path(), built);

  // A new run on the same cache, and the run after it.
  for (int run = 0; run < 2; ++run) {
    GameRun later(dir_);
    EXPECT_EQ(later.Scan(), Source::Disk) << "run " << run;
    EXPECT_EQ(later.nav().PolygonCount(), polygons);
    EXPECT_EQ(later.Path(), built);
    EXPECT_EQ(later.Scan(), Source::Memory);
  }
  EXPECT_EQ(Files().size(), 1u);  // nothing written twice, no temporaries left

  // Without a directory a run keeps its meshes to itself.
  GameRun alone({});
  EXPECT_EQ(alone.Scan(), Source::Built);
  EXPECT_EQ(alone.Scan(), Source::Memory);
  EXPECT_EQ(alone.Path(), built);
}

TEST_F(NavMeshCacheTest, ChangedGeometryOrSettingsBuildANewMesh) {
  GameRun original(dir_);
  ASSERT_EQ(original.Scan(), Source::Built);
  const std::vector<Vector3> before = original.Path();

  // The block moved: the +x lane closes, and the stale mesh must not be reused.
  original.block->transform().SetPosition({2, 1, 0});
  EXPECT_EQ(original.Scan(), Source::Built);
  const std::vector<Vector3> after = original.Path();
  EXPECT_NE(after, before);
  for (const Vector3& c : after)
    EXPECT_LT(c.x, 1.5f) << "the path went through the closed lane";

  // A level that is a changed copy, in a new run.
  GameRun changed(dir_, 2);
  EXPECT_EQ(changed.Scan(), Source::Disk);
  EXPECT_EQ(changed.Path(), after);

  // Another agent size is another build.
  GameRun wider(dir_);
  wider.nav().agent.radius = 0.6f;
  EXPECT_EQ(wider.Scan(), Source::Built);
  EXPECT_EQ(Files().size(), 3u);

  // So is another tiling, whose tiles all come back from the cache in a run after.
  std::vector<Vector3> tiledPath;
  {
    GameRun tiled(dir_, 2);
    tiled.nav().tileCells = 16;
    EXPECT_EQ(tiled.Scan(), Source::Built);
    EXPECT_GT(tiled.nav().PolygonCount(), changed.nav().PolygonCount());
    tiledPath = tiled.Path();
  }
  EXPECT_EQ(Files().size(), 4u);
  GameRun tiledAgain(dir_, 2);
  tiledAgain.nav().tileCells = 16;
  EXPECT_EQ(tiledAgain.Scan(), Source::Disk);
  EXPECT_EQ(tiledAgain.Path(), tiledPath);
  for (const Vector3& c : tiledPath)
    EXPECT_LT(c.x, 1.5f) << "the tiled path went through the closed lane";
}

// Damage done to the one cache file between two runs.
struct Damage {
  const char* name;
  void (*apply)(const fs::path& file, const fs::path& otherLevel);
};

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void Overwrite(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

const Damage kDamages[] = {
    {"empty", [](const fs::path& f, const fs::path&) { Overwrite(f, ""); }},
    {"cut inside the header",
     [](const fs::path& f, const fs::path&) { Overwrite(f, Bytes(f).substr(0, 20)); }},
    {"cut inside the data",
     [](const fs::path& f, const fs::path&) {
       const std::string b = Bytes(f);
       Overwrite(f, b.substr(0, b.size() / 2));
     }},
    {"one byte missing",
     [](const fs::path& f, const fs::path&) {
       const std::string b = Bytes(f);
       Overwrite(f, b.substr(0, b.size() - 1));
     }},
    {"a byte too many", [](const fs::path& f, const fs::path&) { Overwrite(f, Bytes(f) + "x"); }},
    {"a flipped bit in the data",
     [](const fs::path& f, const fs::path&) {
       std::string b = Bytes(f);
       b[b.size() - 7] = static_cast<char>(b[b.size() - 7] ^ 0x10);
       Overwrite(f, b);
     }},
    {"another format",
     [](const fs::path& f, const fs::path&) {
       std::string b = Bytes(f);
       b[0] = 'X';
       Overwrite(f, b);
     }},
    {"another level's mesh under this name",
     [](const fs::path& f, const fs::path& other) {
       fs::copy_file(other, f, fs::copy_options::overwrite_existing);
     }},
    {"a directory",
     [](const fs::path& f, const fs::path&) {
       fs::remove(f);
       fs::create_directory(f);
     }},
};

TEST_F(NavMeshCacheTest, ADamagedCacheFileIsIgnoredAndRebuilt) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    fs::remove_all(root_ / "other");
    fs::remove_all(dir_);
    fs::path other;
    {
      GameRun otherLevel(root_ / "other", 2);
      ASSERT_EQ(otherLevel.Scan(), Source::Built);
      other = fs::directory_iterator(root_ / "other")->path();
    }
    std::vector<Vector3> built;
    {
      GameRun first(dir_);
      ASSERT_EQ(first.Scan(), Source::Built);
      built = first.Path();
    }
    const fs::path mine = OnlyEntry();
    damage.apply(mine, other);

    LogCapture log;
    GameRun next(dir_);
    EXPECT_EQ(next.Scan(), Source::Built);
    EXPECT_EQ(next.Path(), built);
    EXPECT_EQ(log.Count(LogLevel::Warning, "ignoring the cached mesh " + mine.string()), 1);

    // The rebuilt mesh replaced the damaged file (unless a directory stands
    // in its way), so the run after loads it.
    if (fs::is_regular_file(mine)) {
      GameRun after(dir_);
      EXPECT_EQ(after.Scan(), Source::Disk);
      EXPECT_EQ(after.Path(), built);
    }
  }
}

TEST_F(NavMeshCacheTest, ACacheThatCannotBeWrittenOnlyCostsARebuild) {
  // A file where the cache's folder would be: nothing can be created under it.
  fs::create_directories(root_);
  std::ofstream(root_ / "blocked") << "not a folder";
  const fs::path blocked = root_ / "blocked" / "navmesh";
  LogCapture log;
  GameRun first(blocked);
  EXPECT_EQ(first.Scan(), Source::Built);
  EXPECT_FALSE(first.Path().empty());
  EXPECT_EQ(log.Count(LogLevel::Warning, "not cached on disk"), 1);
  EXPECT_EQ(first.Scan(), Source::Memory);  // still kept for the run
  GameRun second(blocked);
  EXPECT_EQ(second.Scan(), Source::Built);
}

// Where the game keeps its meshes, by the XDG cache-directory rules.
TEST(NavMeshCacheDirectory, FollowsTheXdgCacheDirectoryRules) {
  struct Case {
    const char* xdgCacheHome;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/cache", "/home/player", "/data/cache/sprung/navmesh"},
      {"/data/cache", nullptr, "/data/cache/sprung/navmesh"},
      {"data/cache", "/home/player", "/home/player/.cache/sprung/navmesh"},  // relative: ignored
      {"", "/home/player", "/home/player/.cache/sprung/navmesh"},
      {nullptr, "/home/player", "/home/player/.cache/sprung/navmesh"},
      {nullptr, nullptr, ""},
      {nullptr, "player", ""},
  };
  const auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto put = [](const char* name, const char* value) {
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  };
  const std::optional<std::string> xdg = keep("XDG_CACHE_HOME"), home = keep("HOME");
  for (const Case& c : cases) {
    put("XDG_CACHE_HOME", c.xdgCacheHome);
    put("HOME", c.home);
    EXPECT_EQ(DefaultNavMeshCacheDirectory(), fs::path(c.expected))
        << (c.xdgCacheHome ? c.xdgCacheHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
  }
  put("XDG_CACHE_HOME", xdg ? xdg->c_str() : nullptr);
  put("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
}  // namespace engine::testing
