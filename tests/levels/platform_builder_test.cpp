/*
 * Lays out a runner's track with PlatformBuilder and checks where its pieces and its particle area
 * end up, then does the same for the pillar heights FixPillars resets. The fixture leaves the root
 * and its children misplaced, so a check passes only if Build wrote the value. Tests set the
 * builder's public numbers first and call Build after, since the scene changes only then. The
 * expected values come from one sum, floor length plus ending offset plus vertical add, which
 * drives the area's depth, its centre and the particle count.
 */
#include "levels/platform_builder.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reference_check.h"
#include "platform/core/scene.h"
#include "platform/render/particle_system.h"

namespace {

// Compares per axis within 1e-4, enough for float rounding in the transforms. The streamed letter
// tells which axis failed.
void ExpectVector(engine::Vector3 actual, engine::Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << "x";
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << "y";
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << "z";
}

// A builder with its pieces as named children, placed off the origin and
// scaled oddly, as an author might have left them before a Build.
class PlatformBuilderTest : public ::testing::Test {
 protected:
  PlatformBuilderTest() {
    root = &engine.GetScene().CreateObject("Platforms");
    // Off the origin, so a child's local and world positions agree only after Build has moved the
    // root to zero.
    root->transform().SetPosition({3, 1, -2});
    starting = &Piece("StartingPlatform");
    central = &Piece("CentralPlatform");
    ending = &Piece("EndingPlatform");
    walls = &Piece("SideWalls");
    engine::GameObject& fx = Piece("FX");
    engine::GameObject& cubes = fx.CreateChild("FX_EnvironmentCubes");
    particles = &cubes.AddComponent<engine::ParticleSystem>();
    // Added after the children exist, but it looks them up in Build, not here: until then its
    // references are unset.
    builder = &root->AddComponent<PlatformBuilder>();
  }

  engine::GameObject& Piece(const char* name) {
    engine::GameObject& piece = root->CreateChild(name);
    // These odd values mark a piece as untouched: a test that still reads {1, 2, 3} or a scale of
    // 2 knows Build left that part alone.
    piece.transform().SetLocalPosition({1, 2, 3});
    piece.transform().SetLocalScale({2, 2, 2});
    return piece;
  }

  // The member has the namespace's name. The engine:: uses below still compile because a name
  // before :: is looked up only among namespaces, types and templates.
  engine::Engine engine;
  engine::GameObject* root = nullptr;
  engine::GameObject *starting = nullptr, *central = nullptr, *ending = nullptr, *walls = nullptr;
  engine::ParticleSystem* particles = nullptr;
  PlatformBuilder* builder = nullptr;
};

TEST_F(PlatformBuilderTest, TheDefaultsLayOutAShortTrack) {
  builder->Build();

  ExpectVector(root->transform().Position(), {0, 0, 0});
  ExpectVector(starting->transform().Position(), {0, 0, 0});
  ExpectVector(central->transform().LocalScale(), {1, 1, 1});
  // Floor length 1 plus ending offset 1 puts the ending platform at z 2.
  ExpectVector(ending->transform().Position(), {0, 0, 2});
  // The depth is 1 + 1 + 20 = 22, and the area's centre lies at half of it, z 11. The count of 880
  // is width 40 times depth 22 at a rate of 1.
  ExpectVector(particles->shape.scale, {40, 22, 0});
  ExpectVector(particles->shape.position, {0, 0, 11});
  ASSERT_EQ(particles->bursts.size(), 1u);
  EXPECT_EQ(particles->bursts[0].count, 880);
}

TEST_F(PlatformBuilderTest, ALongFloorStretchesThePiecesAndTheParticleArea) {
  builder->FloorLength = 50;
  builder->EndingPlatformOffset = 5;
  builder->HorizontalScale = 40;
  builder->VerticalAdd = 20;
  builder->EmissionAreaRate = 0.5f;
  // An author's earlier bursts: the first is replaced, the others kept.
  particles->bursts = {{2, 7, 3, 0.5f}, {4, 9, 1, 0.2f}};

  builder->Build();

  // 50 + 5 + 20 = 75, and 40 x 75 x 0.5 = 1500 particles. The ending platform takes only the first
  // two terms, hence z 55.
  EXPECT_FLOAT_EQ(builder->EmissionAreaLength(), 75);
  EXPECT_FLOAT_EQ(builder->EnvironmentParticleCount(), 1500);
  ExpectVector(central->transform().LocalScale(), {1, 1, 50});
  ExpectVector(walls->transform().LocalScale(), {1, 1, 50});
  ExpectVector(ending->transform().Position(), {0, 0, 55});
  // Positions are world positions: the ending platform's own parent moved to the origin first.
  ExpectVector(ending->transform().LocalPosition(), {0, 0, 55});
  ExpectVector(particles->shape.scale, {40, 75, 0});
  ExpectVector(particles->shape.position, {0, 0, 37.5f});
  ASSERT_EQ(particles->bursts.size(), 2u);
  const engine::ParticleBurst& first = particles->bursts[0];
  EXPECT_EQ(first.time, 0);
  EXPECT_EQ(first.count, 1500);
  EXPECT_EQ(first.cycles, 1);
  EXPECT_FLOAT_EQ(first.repeatInterval, 0.01f);
  EXPECT_EQ(particles->bursts[1].count, 9);
  ExpectVector(starting->transform().LocalScale(), {2, 2, 2});  // the starting platform is only moved
}

TEST_F(PlatformBuilderTest, ABuiltLevelHasEveryPieceItNeeds) {
  EXPECT_EQ(engine::UnsetReferences(*root).size(), 5u);  // never built: nothing found yet
  builder->Build();
  EXPECT_TRUE(engine::UnsetReferences(*root).empty());
}

TEST_F(PlatformBuilderTest, BuildingAgainGivesTheSameLayout) {
  builder->FloorLength = 12;
  builder->Build();
  const engine::Vector3 endingAt = ending->transform().Position();
  const engine::Vector3 shapeAt = particles->shape.position;
  builder->Build();
  ExpectVector(ending->transform().Position(), endingAt);
  ExpectVector(particles->shape.position, shapeAt);
  // Still one burst: a second Build overwrites the first entry rather than adding another.
  EXPECT_EQ(particles->bursts.size(), 1u);

  builder->FloorLength = 20;  // a changed length moves what depends on it
  builder->Build();
  ExpectVector(ending->transform().Position(), {0, 0, 21});
  ExpectVector(central->transform().LocalScale(), {1, 1, 20});
}

TEST_F(PlatformBuilderTest, HalfwayCountsRoundToTheEvenNeighbour) {
  // The products ending in a half are exact in binary, so they are true ties: 5 x 0.5 = 2.5 goes
  // to 2 and 7 x 0.5 = 3.5 goes to 4. Rounding halves upwards would give 3 for the first and fail.
  struct Case {
    float horizontalScale;
    float rate;
    float expected;
  };
  // L is 1 throughout (0.5 + 0.5 + 0).
  const Case cases[] = {{5, 0.5f, 2}, {7, 0.5f, 4}, {9, 0.5f, 4}, {11, 0.5f, 6}, {5, 0.6f, 3}, {1, 0.25f, 0}};
  builder->FloorLength = 0.5f;
  builder->EndingPlatformOffset = 0.5f;
  builder->VerticalAdd = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.horizontalScale << " x " << c.rate);
    builder->HorizontalScale = c.horizontalScale;
    builder->EmissionAreaRate = c.rate;
    EXPECT_EQ(builder->EnvironmentParticleCount(), c.expected);
    builder->Build();
    // The burst must carry the same rounded number the builder reports, as a whole int.
    EXPECT_EQ(particles->bursts[0].count, static_cast<int>(c.expected));
  }
}

TEST_F(PlatformBuilderTest, PiecesSetByHandAreKeptOverNamedChildren) {
  engine::GameObject& other = engine.GetScene().CreateObject("Elsewhere");
  other.transform().SetPosition({9, 9, 9});
  // Set before Build, whose search by name fills only references that are still empty.
  builder->_endingPlatform = &other;
  builder->FloorLength = 4;
  builder->Build();
  // Floor length 4 plus the default offset of 1.
  ExpectVector(other.transform().Position(), {0, 0, 5});
  ExpectVector(ending->transform().LocalPosition(), {1, 2, 3});  // the named child is left alone
}

TEST(FixPillarsTest, ChildrenGoToThePillarHeightAndGrandchildrenStay) {
  engine::Engine engine;
  engine::GameObject& root = engine.GetScene().CreateObject("Pillars");
  // With the root at height 5, a pillar height written in world space would come out 5 too low in
  // the local checks below.
  root.transform().SetPosition({0, 5, 0});
  FixPillars& pillars = root.AddComponent<FixPillars>();
  engine::GameObject& a = root.CreateChild("a");
  a.transform().SetLocalPosition({1, 7, -2});
  engine::GameObject& b = root.CreateChild("b");
  b.transform().SetLocalPosition({-4, -1, 6});
  engine::GameObject& below = a.CreateChild("below");
  below.transform().SetLocalPosition({0.5f, 3, 0.5f});

  pillars.ResetTemplates();

  // One child starts above the other, at 7 and -1, and both get the same local height while x and
  // z stay. The grandchild keeps its local position, so in the world it moves along with its
  // parent.
  ExpectVector(a.transform().LocalPosition(), {1, FixPillars::kPillarHeight, -2});
  ExpectVector(b.transform().LocalPosition(), {-4, FixPillars::kPillarHeight, 6});
  ExpectVector(below.transform().LocalPosition(), {0.5f, 3, 0.5f});

  engine::GameObject& lone = engine.GetScene().CreateObject("Lone");
  lone.transform().SetPosition({2, 3, 4});
  lone.AddComponent<FixPillars>().ResetTemplates();  // no children: nothing moves
  ExpectVector(lone.transform().Position(), {2, 3, 4});
}

}  // namespace
