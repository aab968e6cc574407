// Where the ring goes: on the first solid ground under the aimed throw, at the runner's feet, and
// nowhere while the arc is hidden or the throw leaves the level.

#include "scene/landing_marker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/line_renderer.h"

namespace {

constexpr int kGround = 3;
constexpr float kStep = 1.0f / 60;

// A tiny scene on real physics, made again for each case.
class LandingMarkerScene : public ::testing::Test {
 protected:
  void Fresh() { engine = std::make_unique<engine::Engine>(); }
  void Frames(int n) { engine->StepFrames(n, kStep); }

  // A block of ground whose top is at `top`, spanning z from `fromZ` to `toZ`, 40 wide.
  void Ground(float top, float fromZ, float toZ, int layer = kGround, bool trigger = false) {
    engine::Template block("ground", [&](engine::GameObject& root) {
      root.SetLayer(layer);
      root.transform().SetPosition({0, top - 0.5f, (fromZ + toZ) / 2});
      auto& box = root.AddComponent<engine::BoxCollider>();
      box.size = {40, 1, toZ - fromZ};
      box.isTrigger = trigger;
    });
    engine->GetScene().Instantiate(block);
  }

  // A runner at the origin turned by `yaw` degrees, its arc shown or not, its feet 1 below it.
  LandingMarker& Runner(float yaw, bool shown) {
    engine::Template runner("runner", [&](engine::GameObject& root) {
      root.transform().SetLocalEulerAngles({0, yaw, 0});
      engine::GameObject& arc = root.CreateChild("Trajectory");
      arc.AddComponent<engine::LineRenderer>().SetEnabled(shown);
      auto& trajectory = arc.AddComponent<Trajectory>();
      trajectory.speed = 10;
      trajectory.angle = 30;
      auto& marker = root.AddComponent<LandingMarker>();
      marker.trajectory = &trajectory;
      marker.marker = &root.CreateChild("Ring");
      marker.groundLayers = engine::LayerMask::Of({kGround});
      marker.feetBelowOrigin = 1;
    });
    return *engine->GetScene().Instantiate(runner).GetComponent<LandingMarker>();
  }

  // How far along the aim feet thrown at 10 units per second, 30 degrees up, come down on ground
  // `drop` below where they left.
  float Reach(float drop) const {
    const float g = -engine::Gravity(*engine).y;
    const float up = 10 * std::sin(30 * engine::kDeg2Rad);
    const float ahead = 10 * std::cos(30 * engine::kDeg2Rad);
    return ahead * (up + std::sqrt(up * up + 2 * g * drop)) / g;
  }

  std::unique_ptr<engine::Engine> engine;
};

TEST_F(LandingMarkerScene, TheRingLiesWhereTheFeetMeetTheGround) {
  struct Case {
    const char* name;
    float groundTop;  // the runner's feet are at -1
    float yaw;        // degrees; 90 aims along +x
  };
  const Case cases[] = {{"level with the feet", -1, 0}, {"four lower", -5, 0}, {"aimed to the side", -3, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // The runner's own spot is left open, so the first thing under the throw is the far ground.
    Ground(c.groundTop, 2, 200);
    engine::Template side("side", [&](engine::GameObject& root) {
      root.SetLayer(kGround);
      root.transform().SetPosition({101, c.groundTop - 0.5f, 0});
      root.AddComponent<engine::BoxCollider>().size = {198, 1, 40};
    });
    engine->GetScene().Instantiate(side);
    LandingMarker& marker = Runner(c.yaw, true);
    Frames(2);
    ASSERT_TRUE(marker.HasLanding());
    EXPECT_TRUE(marker.marker->activeSelf());
    const engine::Vector3 at = marker.LandingPoint();
    const float reach = Reach(-1 - c.groundTop);
    const engine::Vector3 expected =
        c.yaw == 0 ? engine::Vector3(0, c.groundTop, reach) : engine::Vector3(reach, c.groundTop, 0);
    EXPECT_NEAR(at.x, expected.x, 0.05f);
    EXPECT_NEAR(at.z, expected.z, 0.05f);
    EXPECT_NEAR(at.y, c.groundTop + marker.lift, 1e-3f);
    EXPECT_NEAR(marker.marker->transform().Position().z, at.z, 1e-4f);
  }
}

TEST_F(LandingMarkerScene, NoRingWithoutALandingOrWithoutTheArc) {
  struct Case {
    const char* name;
    bool shown;
    bool ground;   // a floor under the throw
    int layer;     // of that floor
    bool trigger;  // whether it is only a trigger volume
  };
  const Case cases[] = {{"arc hidden", false, true, kGround, false},
                        {"throw off the level", true, false, kGround, false},
                        {"floor not on a ground layer", true, true, kGround + 1, false},
                        {"a trigger volume is no ground", true, true, kGround, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    if (c.ground) Ground(-3, 2, 200, c.layer, c.trigger);
    LandingMarker& marker = Runner(0, c.shown);
    Frames(2);
    EXPECT_FALSE(marker.HasLanding());
    EXPECT_FALSE(marker.marker->activeSelf());
  }
}

// The ring follows the arc: shown with it, gone when it hides.
TEST_F(LandingMarkerScene, TheRingComesAndGoesWithTheArc) {
  Fresh();
  Ground(-3, 2, 200);
  LandingMarker& marker = Runner(0, false);
  Frames(1);
  EXPECT_FALSE(marker.marker->activeSelf());
  marker.trajectory->lineRenderer->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(marker.marker->activeSelf());
  marker.trajectory->lineRenderer->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(marker.marker->activeSelf());
}

}  // namespace
