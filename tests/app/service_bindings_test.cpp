// The shipped game's services, heard through recording twins: a level played by the autopilot
// plays its sounds, impacts and progression events at the moments of the race.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/prefs/preferences.h"
#include "platform/services/recording_analytics_backend.h"
#include "platform/services/recording_haptics_backend.h"
#include "platform/services/recording_social_sdk_backend.h"
#include "scene/game_assets.h"
#include "support/fresh_progress.h"

namespace {

using engine::HapticPreset;
using engine::HapticsEvent;

class ServiceBindings : public ::testing::Test {
 protected:
  void SetUp() override { options.prefsPath = progress.Path(); }
  void TearDown() override { game.reset(); }

  // Plays the first level to its end, every runner in, and goes on to the next.
  void PlayFirstLevel() {
    engine::BackendSet backends = engine::BackendSet::Null();
    auto a = std::make_unique<engine::RecordingAudioBackend>();
    auto h = std::make_unique<engine::RecordingHapticsBackend>();
    auto n = std::make_unique<engine::RecordingAnalyticsBackend>();
    auto s = std::make_unique<engine::RecordingSocialSdkBackend>();
    audio = a.get();
    haptics = h.get();
    analytics = n.get();
    social = s.get();
    backends.audio = std::move(a);
    backends.haptics = std::move(h);
    backends.analytics = std::move(n);
    backends.socialSdk = std::move(s);
    auto created = GameSession::Create(options, out, GameSession::Player::Autopilot, std::move(backends));
    ASSERT_TRUE(created) << created.error();
    game = std::move(*created);
    for (int frame = 0; frame < 120 * 60 && out.str().find("next level") == std::string::npos; ++frame)
      game->Step();
    ASSERT_NE(out.str().find("next level"), std::string::npos) << out.str();
  }

  // The clips played, by name, in order.
  std::vector<std::string> Heard() const {
    std::vector<std::string> names;
    for (const engine::AudioEvent& e : audio->Plays())
      names.push_back(audio->ClipFile(e.clip).stem().string());
    return names;
  }
  static int Count(const std::vector<std::string>& names, const std::string& prefix) {
    return static_cast<int>(std::count_if(names.begin(), names.end(),
                                          [&](const std::string& n) { return n.rfind(prefix, 0) == 0; }));
  }

  FreshProgress progress{"services"};
  CommandLine options;
  std::ostringstream out;
  std::unique_ptr<GameSession> game;
  engine::RecordingAudioBackend* audio = nullptr;
  engine::RecordingHapticsBackend* haptics = nullptr;
  engine::RecordingAnalyticsBackend* analytics = nullptr;
  engine::RecordingSocialSdkBackend* social = nullptr;
};

TEST_F(ServiceBindings, ALevelSoundsFeelsAndReportsItsMoments) {
  PlayFirstLevel();
  const bool won = out.str().find(": win") != std::string::npos;

  const std::vector<std::string> heard = Heard();
  // Three ticks, then the go, before anything of the race.
  ASSERT_GE(heard.size(), 4u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(heard[static_cast<size_t>(i)].rfind("tick_", 0), 0u) << i;
  EXPECT_EQ(heard[3], "go");
  EXPECT_GE(Count(heard, "lock_"), 1);
  EXPECT_GE(Count(heard, "launch_"), 1);
  EXPECT_GE(Count(heard, "landing_"), 1);
  EXPECT_EQ(Count(heard, "finish"), 1);
  EXPECT_EQ(Count(heard, won ? "win" : "lose"), 1);
  EXPECT_EQ(Count(heard, won ? "lose" : "win"), 0);
  EXPECT_EQ(Count(heard, "click_"), 1);  // the autopilot's press of the end panel's button  // the
                                         // autopilot's press of the end panel's button
  // Every clip the sets name exists: none was loaded from a file that is not there.
  for (const engine::AudioEvent& e : audio->Plays())
    EXPECT_TRUE(std::filesystem::exists(audio->ClipFile(e.clip))) << audio->ClipFile(e.clip);

  // The player's impacts: light on each lock, medium on each launch, heavy on each landing; the
  // outcome's preset at the end.
  std::vector<HapticPreset> felt;
  for (const HapticsEvent& e : haptics->Events())
    if (e.kind == HapticsEvent::Kind::Preset) felt.push_back(e.preset);
  ASSERT_FALSE(felt.empty());
  EXPECT_EQ(haptics->Events().front(), HapticsEvent::Switched(true));
  EXPECT_EQ(felt.front(), HapticPreset::LightImpact);
  EXPECT_EQ(std::count(felt.begin(), felt.end(), HapticPreset::MediumImpact),
            std::count(felt.begin(), felt.end(), HapticPreset::LightImpact));
  EXPECT_EQ(std::count(felt.begin(), felt.end(), won ? HapticPreset::Success : HapticPreset::Failure), 1);

  // One start and one outcome of level 1; the SDK asked to start once. The next level has not
  // started yet: it is being loaded.
  EXPECT_EQ(analytics->Events(),
            (std::vector<engine::ProgressionEvent>{
                {engine::ProgressionStatus::Start, "level_001", "", ""},
                {won ? engine::ProgressionStatus::Complete : engine::ProgressionStatus::Fail, "level_001", "",
                 ""}}));
  EXPECT_GE(analytics->InitializeCalls(), 1);
  EXPECT_EQ(social->Calls(), std::vector<engine::SocialSdkCall>{engine::SocialSdkCall::Initialize});
}

TEST_F(ServiceBindings, SwitchedOffInTheStoreTheGameIsSilentAndStill) {
  {
    // What a player who switched both off left in the store.
    engine::FilePreferenceStore::Open(options.prefsPath).value()->SetInt(GameAssets::kSoundKey, 0);
  }
  {
    auto store = engine::FilePreferenceStore::Open(options.prefsPath).value();
    store->SetInt(GameAssets::kVibrationKey, 0);
  }
  PlayFirstLevel();
  EXPECT_TRUE(audio->Plays().empty()) << ::testing::PrintToString(Heard());
  for (const HapticsEvent& e : haptics->Events())
    EXPECT_NE(e.kind, HapticsEvent::Kind::Preset);
  EXPECT_EQ(analytics->Events().size(), 2u);  // the switches are no analytics switch
  EXPECT_EQ(engine::Preferences::Of(game->engine()).GetInt(GameAssets::kSoundKey, 1), 0);
}

}  // namespace
