// The navigation mesh Recast builds from the scene's box colliders: where its
// surface lies, paths around an obstacle, what a rescan drops, and which
// colliders count as walkable.

#include <algorithm>
#include <cmath>

#include "nav_fixture.h"

namespace engine::testing {
namespace {

using NavigationSystemTest = NavTest;

TEST_F(NavigationSystemTest, QueriesFailBeforeTheFirstScan) {
  BuildLevel();
  std::vector<Vector3> corners{{1, 2, 3}};
  Vector3 onMesh;
  EXPECT_FALSE(nav().HasMesh());
  EXPECT_FALSE(nav().FindPath({0, 0, -8}, {0, 0, 8}, corners));
  EXPECT_TRUE(corners.empty());
  EXPECT_FALSE(nav().ClosestPoint({0, 0, -8}, onMesh));
}

TEST_F(NavigationSystemTest, ScanBuildsTheFloorSurfaceJustAboveTheGeometry) {
  BuildLevel();
  const int64_t before = nav().ScanCount();
  nav().Scan();
  EXPECT_EQ(nav().ScanCount(), before + 1);
  ASSERT_TRUE(nav().HasMesh());
  EXPECT_GT(nav().PolygonCount(), 0);

  Vector3 onMesh;
  ASSERT_TRUE(nav().ClosestPoint({2, 1.5f, -10}, onMesh));
  EXPECT_NEAR(onMesh.x, 2, 0.05f);
  EXPECT_NEAR(onMesh.z, -10, 0.05f);
  EXPECT_GE(onMesh.y, 0.0f);
  EXPECT_LT(onMesh.y, 0.25f);

  // The agent radius (0.35 m) is kept clear of the floor's edge.
  ASSERT_TRUE(nav().ClosestPoint({4.95f, 0, -10}, onMesh));
  EXPECT_LT(onMesh.x, 4.7f);
  EXPECT_GE(onMesh.x, 4.4f);
}

TEST_F(NavigationSystemTest, PathGoesAroundTheBlockToTheTarget) {
  BuildLevel();
  nav().Scan();
  std::vector<Vector3> corners;
  ASSERT_TRUE(nav().FindPath({0, 1, -8}, {0, 1, 8}, corners));
  ASSERT_GE(corners.size(), 3u);  // a straight line would be 2 corners
  EXPECT_LT(FlatDistance(corners.front(), {0, 0, -8}), 0.05f);
  EXPECT_LT(FlatDistance(corners.back(), {0, 0, 8}), 0.05f);
  for (size_t i = 1; i < corners.size(); ++i) {
    EXPECT_FALSE(CrossesBlock(corners[i - 1], corners[i], {0, 0, 0})) << "leg " << i;
  }
  // It passes the block through one of the lanes, every corner the agent
  // radius (0.35 m) clear of the block's footprint.
  const bool sideways =
      std::any_of(corners.begin(), corners.end(), [](Vector3 c) { return std::abs(c.x) > 3.0f; });
  EXPECT_TRUE(sideways);
  for (const Vector3& c : corners) {
    const float dx = std::max(std::abs(c.x) - 3.0f, 0.0f);
    const float dz = std::max(std::abs(c.z) - 1.0f, 0.0f);
    EXPECT_GE(std::hypot(dx, dz), 0.35f) << "corner at " << c.x << ", " << c.z;
  }
}

TEST_F(NavigationSystemTest, RescanAfterMovingTheBlockChangesThePath) {
  BuildLevel();
  nav().Scan();
  std::vector<Vector3> before;
  ASSERT_TRUE(nav().FindPath({0, 1, -8}, {0, 1, 8}, before));

  // Block both the centre and the +x lane: only the -x side stays open.
  block->transform().SetPosition({2, 1, 0});
  std::vector<Vector3> stale;
  ASSERT_TRUE(nav().FindPath({0, 1, -8}, {0, 1, 8}, stale));
  EXPECT_EQ(stale, before);  // nothing changes until a rescan

  nav().Scan();
  std::vector<Vector3> after;
  ASSERT_TRUE(nav().FindPath({0, 1, -8}, {0, 1, 8}, after));
  EXPECT_NE(after, before);
  for (size_t i = 1; i < after.size(); ++i) {
    EXPECT_FALSE(CrossesBlock(after[i - 1], after[i], {2, 0, 0})) << "leg " << i;
  }
  const bool viaLeftLane = std::any_of(after.begin(), after.end(), [](Vector3 c) { return c.x < -1.2f; });
  EXPECT_TRUE(viaLeftLane);
}

TEST_F(NavigationSystemTest, RescanDropsThePreviousMesh) {
  BuildLevel();
  nav().Scan();
  ASSERT_TRUE(nav().HasMesh());
  const int64_t version = nav().MeshVersion();

  scene().Find("floor")->SetActive(false);
  block->SetActive(false);
  nav().Scan();
  EXPECT_GT(nav().MeshVersion(), version);
  EXPECT_FALSE(nav().HasMesh());
  EXPECT_EQ(nav().PolygonCount(), 0);
  std::vector<Vector3> corners;
  EXPECT_FALSE(nav().FindPath({0, 1, -8}, {0, 1, -4}, corners));
  Vector3 onMesh;
  EXPECT_FALSE(nav().ClosestPoint({0, 0, -8}, onMesh));
}

TEST_F(NavigationSystemTest, OnlyEnabledSolidBoxesOnWalkableLayersAreWalkable) {
  BuildLevel(/*withBlock=*/false);
  Box("island", {30, -0.5f, 0}, {6, 1, 6}, /*layer=*/8);
  Box("trigger pad", {0, -0.5f, 40}, {6, 1, 6}).GetComponent<BoxCollider>()->isTrigger = true;
  Box("disabled pad", {-30, -0.5f, 0}, {6, 1, 6}).GetComponent<BoxCollider>()->SetEnabled(false);

  Vector3 onMesh;
  nav().walkableLayers = LayerMask{~(1u << 8)};
  nav().Scan();
  ASSERT_TRUE(nav().HasMesh());
  EXPECT_TRUE(nav().ClosestPoint({0, 0, 0}, onMesh));
  EXPECT_FALSE(nav().ClosestPoint({30, 0, 0}, onMesh));
  EXPECT_FALSE(nav().ClosestPoint({0, 0, 40}, onMesh));
  EXPECT_FALSE(nav().ClosestPoint({-30, 0, 0}, onMesh));

  nav().walkableLayers = LayerMask::All();
  nav().Scan();
  ASSERT_TRUE(nav().ClosestPoint({30, 0, 0}, onMesh));
  EXPECT_NEAR(onMesh.x, 30, 0.05f);
  EXPECT_FALSE(nav().ClosestPoint({0, 0, 40}, onMesh));
}

// On its own the mesh keeps only 0.2 to 0.35 from a wall's face, as the face
// falls on its grid: less than the agent's radius. A box on a wall layer is
// kept clear by the walls' margin beyond that; the floor it stands on, on
// another layer, keeps its own edges. The wall runs along z with its left
// face at x = face.
TEST_F(NavigationSystemTest, BoxesOnWallLayersAreKeptClearByTheMarginBeyondTheRadius) {
  constexpr int kWallLayer = 3;
  BuildLevel(/*withBlock=*/false);
  GameObject& wall = Box("wall", {0, 0.4f, 0}, {0.3f, 0.8f, 20}, kWallLayer);
  struct Case {
    LayerMask wallLayers;
    float margin;
    float least, most;  // from the wall's face to the mesh's edge
  };
  float floorEdge = 0;
  for (const Case c :
       {Case{LayerMask::None(), 0.3f, 0.2f, 0.35f}, Case{LayerMask::Of({kWallLayer}), 0, 0.2f, 0.35f},
        Case{LayerMask::Of({kWallLayer}), 0.3f, 0.5f, 0.65f},
        Case{LayerMask::Of({kWallLayer}), -1, 0.2f, 0.35f}}) {
    for (const float face : {1.8f, 1.85f, 1.9f, 1.95f}) {
      SCOPED_TRACE(::testing::Message()
                   << "margin " << c.margin << ", wall layers " << c.wallLayers.bits << ", face at " << face);
      wall.transform().SetPosition({face + 0.15f, 0.4f, 0});
      nav().wallLayers = c.wallLayers;
      nav().wallMargin = c.margin;
      nav().Scan();
      Vector3 onMesh;
      ASSERT_TRUE(nav().ClosestPoint({face - 0.1f, 0.5f, 0}, onMesh));
      EXPECT_GE(face - onMesh.x, c.least - 0.01f);
      EXPECT_LE(face - onMesh.x, c.most + 0.01f);
      // Beyond the wall's end the mesh runs on as before.
      ASSERT_TRUE(nav().ClosestPoint({face, 0.5f, 12}, onMesh));
      EXPECT_LT(FlatDistance(onMesh, {face, 0, 12}), 0.01f);
      ASSERT_TRUE(nav().ClosestPoint({-4.95f, 0.5f, 0}, onMesh));
      if (floorEdge == 0) floorEdge = onMesh.x;
      EXPECT_EQ(onMesh.x, floorEdge);
    }
  }
}

// Recast cuts off the outline of a region that is too long: the mesh of a
// long track, built in tiles, must still cover it from end to end, with no
// holes, and a path along it runs straight across the tiles' seams.
TEST_F(NavigationSystemTest, ALongTrackIsCoveredFromEndToEnd) {
  for (const float length : {1600.0f, 3200.0f}) {
    SCOPED_TRACE(length);
    Engine run;
    GameObject& floor = run.GetScene().CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, length / 2});
    floor.AddComponent<BoxCollider>().size = {10, 1, length};
    NavigationSystem& longNav = NavigationSystem::Active(run);
    longNav.Scan();
    ASSERT_TRUE(longNav.HasMesh());
    int holes = 0;
    for (float z = 2; z < length - 2; z += 10) {
      for (const float x : {-3.5f, 0.0f, 3.5f}) {
        Vector3 onMesh;
        if (!longNav.ClosestPoint({x, 0.5f, z}, onMesh) || FlatDistance(onMesh, {x, 0, z}) > 0.01f) ++holes;
      }
    }
    EXPECT_EQ(holes, 0);
    std::vector<Vector3> corners;
    ASSERT_TRUE(longNav.FindPath({0, 1, 2}, {0, 1, length - 2}, corners));
    EXPECT_LT(FlatDistance(corners.front(), {0, 0, 2}), 0.05f);
    EXPECT_LT(FlatDistance(corners.back(), {0, 0, length - 2}), 0.05f);
    EXPECT_EQ(corners.size(), 2u);
    ASSERT_TRUE(longNav.FindPath({-3.5f, 1, 2}, {3.5f, 1, length - 2}, corners));
    EXPECT_EQ(corners.size(), 2u);
  }
}

// Tiles of any size join into one mesh that the paths cross as they would the
// mesh built whole: round the block, which straddles the seams of the small
// tiles, and as short.
TEST_F(NavigationSystemTest, TilesJoinIntoOneMeshAsIfBuiltWhole) {
  BuildLevel();
  std::vector<Vector3> corners;
  float whole = 0;
  int wholePolygons = 0;
  for (const int tileCells : {kNavTileCells, 64, 16}) {
    SCOPED_TRACE(tileCells);
    nav().tileCells = tileCells;
    nav().Scan();
    ASSERT_TRUE(nav().HasMesh());
    ASSERT_TRUE(nav().FindPath({0, 1, -8}, {0, 1, 8}, corners));
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) {
      EXPECT_FALSE(CrossesBlock(corners[i - 1], corners[i], block->transform().Position()));
      length += FlatDistance(corners[i - 1], corners[i]);
    }
    EXPECT_LT(FlatDistance(corners.back(), {0, 0, 8}), 0.05f);
    if (tileCells == kNavTileCells) {
      whole = length;
      wholePolygons = nav().PolygonCount();
      continue;
    }
    EXPECT_NEAR(length, whole, 0.3f);
    EXPECT_GT(nav().PolygonCount(), wholePolygons);
    // Every lane stays covered where the tiles meet: across the floor, along it.
    int holes = 0;
    for (float z = -19; z <= 19; z += 0.5f) {
      for (const float x : {-4.0f, -3.7f, 3.7f, 4.0f}) {
        Vector3 onMesh;
        if (!nav().ClosestPoint({x, 0.5f, z}, onMesh) || FlatDistance(onMesh, {x, 0, z}) > 0.01f) ++holes;
      }
    }
    EXPECT_EQ(holes, 0);
  }
}

}  // namespace
}  // namespace engine::testing

namespace engine {
namespace {

// The fine grid holds until the area would make the build long, however long the track (it is
// built in tiles); past that the cells grow, and that is what level files are refused for.
TEST(NavGridFor, KeepsTheFineGridUpToItsArea) {
  struct Case {
    float x, z;
    bool coarsened;
  };
  for (const Case c :
       {Case{10, 100, false}, Case{200, 300, false}, Case{200, 301, true}, Case{10, 1800, false},
        Case{10, 3300, false}, Case{10, 5990, false}, Case{10, 6100, true}, Case{0, 0, false}}) {
    SCOPED_TRACE(::testing::Message() << c.x << " x " << c.z);
    const NavGrid grid = NavGridFor(c.x, c.z);
    EXPECT_EQ(grid.coarsened, c.coarsened);
    EXPECT_EQ(grid.cellSize > kNavCellSize, c.coarsened);
    EXPECT_LE(grid.cells, 1.53e6);  // rounded up per axis: a cell more across a narrow track
  }
}

}  // namespace
}  // namespace engine
