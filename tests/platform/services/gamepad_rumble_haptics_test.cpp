#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "platform/services/gamepad_rumble_haptics_backend.h"

namespace engine::testing {
namespace {

struct Rumble {
  float at;  // seconds of Advance since the pattern was played
  Uint16 low, high;
  // Times are sums of frame steps: equal to well within a frame.
  bool operator==(const Rumble& o) const {
    return std::abs(at - o.at) < 1e-4f && low == o.low && high == o.high;
  }
};
std::ostream& operator<<(std::ostream& os, const Rumble& r) {
  return os << "(" << r.at << " s: " << r.low << ", " << r.high << ")";
}

Uint16 Motor(float strength) {
  return static_cast<Uint16>(std::lround(strength * 65535.0f));
}

// A game controller SDL drives like a real one, whose motors write down what they were told.
class RumblePad {
 public:
  RumblePad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
      auto* pad = static_cast<RumblePad*>(self);
      pad->motors.push_back({*pad->clock, low, high});
      return 0;
    };
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return;
    id_ = SDL_JoystickGetDeviceInstanceID(index);
    pad_ = SDL_GameControllerOpen(index);  // as the input opens a plugged-in controller
  }
  ~RumblePad() {
    if (pad_) SDL_GameControllerClose(pad_);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
    }
  }
  bool Ok() const { return pad_ != nullptr; }
  void Push(bool pushed) {
    SDL_JoystickSetVirtualAxis(SDL_GameControllerGetJoystick(pad_), SDL_CONTROLLER_AXIS_LEFTX,
                               pushed ? 32767 : 0);
  }
  // The motors' non-zero settings; a zero is SDL or the backend stopping them.
  std::vector<Rumble> Pulses() const {
    std::vector<Rumble> on;
    for (const Rumble& r : motors)
      if (r.low || r.high) on.push_back(r);
    return on;
  }

  const float* clock = nullptr;
  std::vector<Rumble> motors;

 private:
  SDL_JoystickID id_ = -1;
  SDL_GameController* pad_ = nullptr;
};

class GamepadRumbleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    haptics = std::make_unique<GamepadRumbleHapticsBackend>();
  }
  void TearDown() override {
    haptics.reset();
    pads.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  RumblePad& Plug() {
    pads.push_back(std::make_unique<RumblePad>());
    pads.back()->clock = &clock;
    EXPECT_TRUE(pads.back()->Ok()) << SDL_GetError();
    return *pads.back();
  }
  // Frames of 10 ms for `seconds`, SDL's controller state updated before each as the host's
  // event pump does.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.01f)); ++i) {
      SDL_GameControllerUpdate();
      clock += 0.01f;
      haptics->Advance(0.01f);
    }
  }
  void Play(HapticPreset preset) {
    clock = 0;
    haptics->PlayPreset(preset);
  }

  float clock = 0;
  std::vector<std::unique_ptr<RumblePad>> pads;
  std::unique_ptr<GamepadRumbleHapticsBackend> haptics;
};

TEST_F(GamepadRumbleTest, EachPresetPlaysItsPulsesOnTheGamepadAtTheirTimes) {
  RumblePad& pad = Plug();
  haptics->SetActive(true);
  for (HapticPreset preset :
       {HapticPreset::Selection, HapticPreset::Success, HapticPreset::Warning, HapticPreset::Failure,
        HapticPreset::LightImpact, HapticPreset::MediumImpact, HapticPreset::HeavyImpact,
        HapticPreset::RigidImpact, HapticPreset::SoftImpact, HapticPreset::None}) {
    SCOPED_TRACE(HapticPresetName(preset));
    pad.motors.clear();
    Play(preset);
    Run(0.6f);
    std::vector<Rumble> expected;
    for (const RumblePulse& p : RumblePattern(preset))
      expected.push_back({std::ceil(p.start / 0.01f - 1e-3f) * 0.01f, Motor(p.low), Motor(p.high)});
    const std::vector<Rumble> got = pad.Pulses();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].at, expected[i].at, 0.011f) << i;
      EXPECT_EQ(got[i].low, expected[i].low) << i;
      EXPECT_EQ(got[i].high, expected[i].high) << i;
    }
  }
}

// What a player is told to expect: light is short and soft, heavy long and strong, success two
// pulses, failure more, none nothing.
TEST_F(GamepadRumbleTest, TheMappingFeelsAsDocumented) {
  const auto strength = [](HapticPreset p) { return RumblePattern(p)[0].low + RumblePattern(p)[0].high; };
  const auto length = [](HapticPreset p) { return RumblePattern(p)[0].seconds; };
  EXPECT_LT(strength(HapticPreset::LightImpact), strength(HapticPreset::MediumImpact));
  EXPECT_LT(strength(HapticPreset::MediumImpact), strength(HapticPreset::HeavyImpact));
  EXPECT_LT(length(HapticPreset::LightImpact), length(HapticPreset::MediumImpact));
  EXPECT_LT(length(HapticPreset::MediumImpact), length(HapticPreset::HeavyImpact));
  EXPECT_EQ(RumblePattern(HapticPreset::Success).size(), 2u);
  EXPECT_GT(RumblePattern(HapticPreset::Failure).size(), 2u);
  EXPECT_TRUE(RumblePattern(HapticPreset::None).empty());
  for (HapticPreset p : {HapticPreset::Success, HapticPreset::Warning, HapticPreset::Failure}) {
    const std::vector<RumblePulse> pulses = RumblePattern(p);
    for (size_t i = 1; i < pulses.size(); ++i)  // a gap between pulses, or they would feel as one
      EXPECT_GT(pulses[i].start, pulses[i - 1].start + pulses[i - 1].seconds) << HapticPresetName(p);
  }
}

TEST_F(GamepadRumbleTest, SdlEndsAPulseAfterItsLength) {
  RumblePad& pad = Plug();
  haptics->SetActive(true);
  Play(HapticPreset::HeavyImpact);  // 160 ms
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  SDL_GameControllerUpdate();
  ASSERT_EQ(pad.motors.size(), 2u);
  EXPECT_EQ(pad.motors[1], (Rumble{0, 0, 0}));
}

TEST_F(GamepadRumbleTest, TheGamepadUsedLastRumbles) {
  RumblePad& first = Plug();
  RumblePad& second = Plug();
  haptics->SetActive(true);
  Run(0.01f);
  Play(HapticPreset::LightImpact);  // none used yet: the first one plugged in
  EXPECT_EQ(first.Pulses().size(), 1u);
  EXPECT_TRUE(second.Pulses().empty());

  second.Push(true);
  Run(0.02f);
  second.Push(false);  // let go again: still the one used last
  Run(0.02f);
  Play(HapticPreset::LightImpact);
  EXPECT_EQ(first.Pulses().size(), 1u);
  EXPECT_EQ(second.Pulses().size(), 1u);

  pads.pop_back();  // unplugged: back to the one left
  Play(HapticPreset::MediumImpact);
  EXPECT_EQ(first.Pulses().size(), 2u);
}

TEST_F(GamepadRumbleTest, NothingPlaysWhileSwitchedOffAndSwitchingOffStopsTheMotors) {
  {
    GamepadRumbleHapticsBackend noPad;  // nothing plugged in: nothing to do, nothing fails
    noPad.SetActive(true);
    noPad.PlayPreset(HapticPreset::HeavyImpact);
    noPad.StartContinuous(1, 1, 1);
    noPad.Advance(0.5f);
  }
  RumblePad& pad = Plug();
  haptics->PlayPreset(HapticPreset::HeavyImpact);
  haptics->StartContinuous(1, 1, 1);
  Run(0.1f);
  EXPECT_TRUE(pad.motors.empty());

  haptics->SetActive(true);
  Play(HapticPreset::Failure);
  Run(0.05f);
  haptics->SetActive(false);
  Run(0.5f);
  EXPECT_EQ(pad.Pulses().size(), 1u);  // the rest of the shake never came
  EXPECT_EQ(pad.motors.back(), (Rumble{0.05f, 0, 0}));
}

TEST_F(GamepadRumbleTest, TheContinuousEffectRumblesAtItsIntensityUntilStopped) {
  RumblePad& pad = Plug();
  haptics->SetActive(true);
  haptics->StartContinuous(0.2f, 0.75f, 1);
  EXPECT_EQ(pad.motors, (std::vector<Rumble>{{0, Motor(0.2f), Motor(0.15f)}}));
  Run(0.1f);
  haptics->StopContinuous();
  EXPECT_EQ(pad.motors.back(), (Rumble{0.1f, 0, 0}));

  // Out of range values are clamped; no duration plays nothing.
  pad.motors.clear();
  haptics->StartContinuous(3, -1, 0.5f);
  haptics->StartContinuous(1, 1, 0);
  EXPECT_EQ(pad.Pulses(), (std::vector<Rumble>{{0.1f, 65535, 0}}));

  // Stopping the continuous effect leaves a preset that replaced it alone.
  Play(HapticPreset::HeavyImpact);
  pad.motors.clear();
  haptics->StopContinuous();
  EXPECT_TRUE(pad.motors.empty());
}

}  // namespace
}  // namespace engine::testing
