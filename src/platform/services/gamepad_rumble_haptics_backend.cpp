/*
 * Plays haptic presets and continuous effects as timed rumble pulses on one SDL game controller.
 * PlayPreset and StartContinuous hand their pulses to Play, which silences the old pattern, picks
 * a controller and issues what is due at once; later pulses wait in pending_ until Advance moves
 * clock_ far enough. All times are measured on clock_, so without a regular Advance the later
 * pulses do not start. Controllers are kept as instance ids and looked up again at each use, so
 * one that has gone away is skipped.
 */
#include "platform/services/gamepad_rumble_haptics_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// A stick this far off centre counts as in use; below it sits the drift of a worn stick.
constexpr Sint16 kInUse = 32767 / 5;

// Scales 0..1 to SDL's 16-bit range, so 0.5 becomes 32767.5 and rounds to 32768. Clamping first
// keeps the cast in range.
Uint16 Motor(float strength) {
  return static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
}

bool InUse(SDL_GameController* pad) {
  for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
    const int value = SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(axis));
    // The value is held as an int so that the absolute value of -32768 fits. The threshold is
    // 6553, and triggers are tested too, since they are among the axes.
    if (std::abs(value) > kInUse) return true;
  }
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    if (SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(button))) return true;
  }
  return false;
}

// Calls `visit` with each game controller someone has opened, in device order.
template <class F>
void ForEachOpenPad(F&& visit) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    if (id < 0) continue;
    if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(id)) visit(id, pad);
  }
}

SDL_GameController* Pad(int32_t id) {
  if (id < 0 || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return nullptr;
  return SDL_GameControllerFromInstanceID(id);
}

}  // namespace

// Start times count from the beginning of the pattern, not from the previous pulse: the second
// Success pulse starts at 0.15, which is 0.07 of rumble and 0.08 of gap. Pulses must be listed by
// rising start, because IssueDue looks only at the front one.
std::vector<RumblePulse> RumblePattern(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection:
      return {{0, 0, 0.30f, 0.025f}};
    case HapticPreset::LightImpact:
      return {{0, 0.25f, 0.25f, 0.04f}};
    case HapticPreset::SoftImpact:
      return {{0, 0.40f, 0, 0.06f}};
    case HapticPreset::MediumImpact:
      return {{0, 0.50f, 0.50f, 0.08f}};
    case HapticPreset::RigidImpact:
      return {{0, 0.20f, 0.90f, 0.04f}};
    case HapticPreset::HeavyImpact:
      return {{0, 1, 0.80f, 0.16f}};
    case HapticPreset::Success:
      return {{0, 0.50f, 0.50f, 0.07f}, {0.15f, 0.70f, 0.70f, 0.09f}};
    case HapticPreset::Warning:
      return {{0, 0.70f, 0.30f, 0.12f}, {0.22f, 0.70f, 0.30f, 0.12f}};
    case HapticPreset::Failure:
      return {{0, 0.90f, 0.40f, 0.10f}, {0.18f, 0.90f, 0.40f, 0.10f}, {0.36f, 0.90f, 0.40f, 0.10f}};
    case HapticPreset::None:
      break;
  }
  return {};
}

GamepadRumbleHapticsBackend::~GamepadRumbleHapticsBackend() {
  Silence();
}

void GamepadRumbleHapticsBackend::SetActive(bool active) {
  active_ = active;
  if (!active) Silence();
}

void GamepadRumbleHapticsBackend::PlayPreset(HapticPreset preset) {
  if (!active_) return;
  std::vector<RumblePulse> pulses = RumblePattern(preset);
  if (pulses.empty()) return;
  Play(std::move(pulses), false);
}

void GamepadRumbleHapticsBackend::StartContinuous(float intensity, float sharpness, float durationSeconds) {
  // Written as a negated comparison so that a NaN duration is refused as well.
  if (!active_ || !(durationSeconds > 0)) return;
  const float strength = std::clamp(intensity, 0.0f, 1.0f);
  // Intensity 0.8 with sharpness 0.5 drives the low motor at 0.8 and the high one at 0.4.
  Play({{0, strength, strength * std::clamp(sharpness, 0.0f, 1.0f), durationSeconds}}, true);
}

void GamepadRumbleHapticsBackend::StopContinuous() {
  // A preset played since then has cleared continuous_ through Play, so it is not cut short here.
  if (continuous_ && clock_ < playingUntil_) Silence();
  continuous_ = false;
}

void GamepadRumbleHapticsBackend::Advance(float realSeconds) {
  // A negative frame time counts as zero, so the clock never runs backwards.
  clock_ += std::max(0.0f, realSeconds);
  ForEachOpenPad([this](int32_t id, SDL_GameController* pad) {
    // With several controllers in use in one frame, the last in device order wins. A pattern
    // already playing stays on rumbling_.
    if (InUse(pad)) lastUsed_ = id;
  });
  IssueDue();
}

void GamepadRumbleHapticsBackend::Play(std::vector<RumblePulse> pulses, bool continuous) {
  // Must come before rumbling_ changes, because the stop has to reach the controller that the old
  // pattern plays on.
  Silence();
  rumbling_ = Target();
  if (rumbling_ < 0) return;
  pending_ = std::move(pulses);
  continuous_ = continuous;
  playedAt_ = clock_;
  playingUntil_ = clock_;
  for (const RumblePulse& p : pending_)
    playingUntil_ = std::max(playingUntil_, clock_ + p.start + p.seconds);
  IssueDue();
}

void GamepadRumbleHapticsBackend::IssueDue() {
  // A loop, since one long frame can make several pulses due. If Failure is played and the next
  // Advance is 0.4 s, the pulses at 0.18 and 0.36 are both issued and the last one remains.
  while (!pending_.empty() && clock_ - playedAt_ >= pending_.front().start) {
    const RumblePulse pulse = pending_.front();
    const bool first = pulse.start == 0;
    pending_.erase(pending_.begin());
    if (SDL_GameController* pad = Pad(rumbling_)) {
      // SDL only stretches a rumble of the same strength that has not run out yet: after a stall
      // longer than the gap two pulses would merge into one without this stop between them.
      if (!first) SDL_GameControllerRumble(pad, 0, 0, 0);
      // A pulse of 0.025 s gives 25 ms; the minimum of 1 keeps a very short one from rounding to
      // 0.
      const auto ms = static_cast<Uint32>(std::max(1L, std::lround(pulse.seconds * 1000)));
      SDL_GameControllerRumble(pad, Motor(pulse.low), Motor(pulse.high), ms);
    }
  }
}

void GamepadRumbleHapticsBackend::Silence() {
  // The stop is sent only while a pattern is playing or has pulses waiting, so idle calls leave
  // the controller alone.
  if (!pending_.empty() || clock_ < playingUntil_) {
    if (SDL_GameController* pad = Pad(rumbling_)) SDL_GameControllerRumble(pad, 0, 0, 0);
  }
  pending_.clear();
  continuous_ = false;
  playingUntil_ = clock_;
}

int32_t GamepadRumbleHapticsBackend::Target() {
  // The controller used last may have been closed since, and then the first open one is taken.
  if (Pad(lastUsed_)) return lastUsed_;
  int32_t first = -1;
  ForEachOpenPad([&first](int32_t id, SDL_GameController*) {
    if (first < 0) first = id;
  });
  return first;
}

}  // namespace engine
