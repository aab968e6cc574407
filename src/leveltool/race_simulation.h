#pragma once
// Plays one level's race headless, from its load to the moment the player is
// done with it, and reports what a designer balances with: whether the player
// won, whether every runner finished, how long the player's race took, how
// many launches every runner made and how often a rival waited at a spring
// another runner had taken.
//
// The player is the autopilot at a given skill (app/pilot_skill.h), acting
// through the same pointer and stick a person uses. A race is a function of
// the level, the seed and the skill: the same three give the same outcome.
// Races are independent, so SimulateRaces spreads them over worker processes
// (the engine keeps process-wide state and runs on one thread).

#include <cstdint>
#include <vector>

#include "app/pilot_skill.h"
#include "scene/level_description.h"

struct RaceOutcome {
  bool ended = false;             // the player was done within the frame budget (a stalled race is not)
  bool playerWon = false;         // the player did not finish last
  bool everyoneFinished = false;  // every runner crossed the finish line before the race was over
  float seconds = 0;              // game time from the race start to the player's finish
  int launches = 0;               // throws from springs, every runner's
  int rivalSpringWaits = 0;       // times a rival stood waiting at a spring another runner held
};

RaceOutcome SimulateRace(const LevelDescription& level, uint64_t seed, const PilotSkill& skill);

// One race to play: the seed and the pilot's skill.
struct RaceRequest {
  uint64_t seed = 0;
  PilotSkill skill;
};

// The outcomes in the order of `requests`, played by up to `jobs` worker
// processes at once (1: in this process). A worker that dies leaves its races
// as not ended.
std::vector<RaceOutcome> SimulateRaces(const LevelDescription& level,
                                       const std::vector<RaceRequest>& requests, int jobs);
