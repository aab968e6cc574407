// A race played by the autopilot: each effect plays at its own moment and not before, the dust
// when the player lands, the pad's sparks and flash when it throws, the confetti at the win.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "app/game_session.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "springs/player_spring_handler.h"
#include "springs/spring_behaviour.h"
#include "support/fresh_progress.h"

namespace {

// Gives null when the child is missing or carries no particle system. The pad checks below use the
// result without testing it, so a spring lacking its "Launch Burst" crashes the test instead of
// failing it.
engine::ParticleSystem* Effect(engine::GameObject& owner, std::string_view child) {
  engine::Transform* t = owner.transform().Find(child);
  return t ? t->gameObject().GetComponent<engine::ParticleSystem>() : nullptr;
}

// Both halves are needed: a system that has started but holds no particles shows nothing on the
// screen.
bool Playing(const engine::ParticleSystem& p) {
  return p.IsPlaying() && p.ParticleCount() > 0;
}

class FeedbackEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    options_.levels = 1;
    options_.prefsPath = progress_.Path();
    auto created = GameSession::Create(options_, out_);
    ASSERT_TRUE(created) << created.error();
    game_ = std::move(*created);
  }
  // Ends the session while the stream and the progress path it was created with still exist.
  void TearDown() override { game_.reset(); }

  FreshProgress progress_{"effects"};
  CommandLine options_;
  std::ostringstream out_;
  std::unique_ptr<GameSession> game_;
};

TEST_F(FeedbackEffects, EachPlaysAtItsMoment) {
  GameAssets& a = game_->assets();
  // The level and the player appear only after some frames. The cap of 600 turns a level that
  // never loads into a failed assertion instead of an endless loop.
  for (int i = 0; i < 600 && !(a.currentLevelObject.Value() && a.playerRunner.Value()); ++i)
    game_->Step();
  auto* level = dynamic_cast<engine::GameObject*>(a.currentLevelObject.Value());
  auto* player = dynamic_cast<engine::GameObject*>(a.playerRunner.Value());
  ASSERT_TRUE(level && player) << out_.str();
  const auto* handler = player->GetComponent<PlayerSpringHandler>();

  // Every pad's throws, and whose they were.
  struct Throw {
    SpringBehaviour* spring;
    bool player;
  };
  std::vector<Throw> throws;
  const std::vector<SpringBehaviour*> springs = level->GetComponentsInChildren<SpringBehaviour>(true);
  ASSERT_FALSE(springs.empty());
  for (SpringBehaviour* spring : springs) {
    // The runner is compared at the moment of the throw and kept as a bool, so the later checks do
    // not depend on who holds the spring by then. `spring` is copied because the loop variable
    // ends with its pass.
    spring->springAnimationCallback->onApexCallback.Add([&throws, spring, handler] {
      throws.push_back({spring, spring->LockedRunner() == handler});
    });
  }
  bool landed = false, won = false;
  a.playerLanded.AddListener([&] { landed = true; });
  a.winLevel.AddListener([&] { won = true; });

  engine::ParticleSystem* dust = Effect(*player, "Landing Dust");
  ASSERT_NE(dust, nullptr);
  std::vector<engine::ParticleSystem*> confetti;
  for (engine::ParticleSystem* p : player->GetComponentsInChildren<engine::ParticleSystem>(true))
    if (p->gameObject().Name() == "Confetti") {
      confetti.push_back(p);
    }
  ASSERT_EQ(confetti.size(), 3u);

  // A material that has no _Flash value reads as 0, so a pad that has not thrown yet counts as
  // dark.
  const auto flash = [](SpringBehaviour& spring) {
    engine::Transform* mesh = spring.transform().Find("Pad")->Find("Mesh");
    return mesh->gameObject().GetComponent<engine::MeshRenderer>()->material.GetFloat("_Flash", 0);
  };

  bool sawPlayerThrow = false, sawLanding = false;
  for (int frame = 0; frame < 60 * 60 && !won; ++frame) {
    // Both values are taken before the step, so whatever differs afterwards belongs to this pass
    // of the loop.
    const size_t throwsBefore = throws.size();
    const bool landedBefore = landed;
    // Nothing plays ahead of its moment.
    if (!landed) {
      EXPECT_FALSE(dust->IsPlaying()) << "dust before the first landing, frame " << frame;
    }
    for (engine::ParticleSystem* p : confetti) {
      EXPECT_FALSE(p->IsPlaying()) << "confetti before the win, frame " << frame;
    }
    // Rivals' throws count here too: once any runner has been thrown, no pad is checked for being
    // quiet any more.
    if (throws.empty()) {
      for (SpringBehaviour* spring : springs) {
        EXPECT_FALSE(Effect(spring->gameObject(), "Launch Burst")->IsPlaying()) << "frame " << frame;
        EXPECT_LE(flash(*spring), 0) << "frame " << frame;
      }
    }
    game_->Step();
    // size() is read afresh on each pass, since the steps inside this loop can add further throws.
    for (size_t i = throwsBefore; i < throws.size(); ++i) {
      SpringBehaviour& spring = *throws[i].spring;
      EXPECT_TRUE(Playing(*Effect(spring.gameObject(), "Launch Burst"))) << "no sparks at a throw";
      // The throw comes with the animation, after this frame's updates: the flash shows from the
      // next frame.
      game_->Step();
      EXPECT_GT(flash(spring), 0.5f) << "no flash at a throw";
      // Every throw must show sparks and a flash, but the wait for the flash to end is made for
      // the player's throws alone.
      if (!throws[i].player) continue;
      sawPlayerThrow = true;
      // A launch raises no dust; the flash is over within half a second.
      EXPECT_FALSE(dust->IsPlaying());
      for (int k = 0; k < 30; ++k)
        game_->Step();
      EXPECT_LE(flash(spring), 0) << "the flash does not end";
    }
    // `landed` is never set back, so this runs once, for the first landing, including one that
    // came during the extra steps above.
    if (landed && !landedBefore) {
      sawLanding = true;
      game_->Step();
      EXPECT_TRUE(Playing(*dust)) << "no dust at the landing";
    }
  }
  ASSERT_TRUE(won) << "the autopilot's first level is a win; " << out_.str();
  EXPECT_TRUE(sawPlayerThrow);
  EXPECT_TRUE(sawLanding);
  // The loop stops on the frame of the win, so the confetti gets one more frame to put out
  // particles.
  game_->Step();
  for (engine::ParticleSystem* p : confetti)
    EXPECT_TRUE(Playing(*p)) << "no confetti at the win";
}

}  // namespace
