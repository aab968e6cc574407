#pragma once
// How well an autopilot plays: the expert (all zero, the default) acts at
// once, steers straight and aims exactly; a novice is slow to react, wobbles
// on the stick, aims roughly and lets go of a spring early or late, as a
// person new to the game does. A designer balances a level for both.
//
// Times in real seconds (the tutorial's freeze stops game time, and a person
// keeps reacting through it), angles in degrees, the stick's x in [-1, 1].

#include <cstdint>

struct PilotSkill {
  // Before the tap on the start prompt: drawn from [0, promptReaction].
  float promptReaction = 0;
  // Before the finger goes down on a spring the runner locked onto: drawn
  // from [0, springReaction].
  float springReaction = 0;
  // The launch yaw aimed for is off by a draw from [-aimNoise, aimNoise].
  float aimNoise = 0;
  // Chance of letting go while still turning, partway to the aim.
  float earlyReleaseChance = 0;
  // Once aimed, the finger stays down for a draw from [0, lateRelease].
  float lateRelease = 0;
  // While running, the stick's x wanders to a draw from [-steerNoise,
  // steerNoise], a new one every steerChangeSeconds.
  float steerNoise = 0;
  float steerChangeSeconds = 0.5f;
  // Seeds the pilot's own draws, which leave the game's random source alone.
  uint64_t seed = 0;

  static PilotSkill Expert() { return {}; }
  static PilotSkill Novice(uint64_t seed) {
    PilotSkill s;
    s.promptReaction = 1.5f;
    s.springReaction = 0.6f;
    s.aimNoise = 15;
    s.earlyReleaseChance = 0.3f;
    s.lateRelease = 0.8f;
    s.steerNoise = 0.6f;
    s.steerChangeSeconds = 0.4f;
    s.seed = seed;
    return s;
  }
};
