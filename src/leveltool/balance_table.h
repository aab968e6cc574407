#pragma once
// The balance report of one level: per pilot, the share of races in which
// every runner finished, the pilot's win rate, the player's race length
// (median and range, over the races the player finished), launches per race
// (every runner's), and how often per race a rival waited at a taken spring.

#include <ostream>
#include <string>
#include <vector>

#include "leveltool/race_simulation.h"

struct PilotRaces {
  std::string pilot;  // "expert", "novice"
  std::vector<RaceOutcome> outcomes;
};

struct PilotSummary {
  int races = 0;
  int stalled = 0;  // not over within the frame budget
  double everyoneFinishedShare = 0;
  double winRate = 0;
  float medianSeconds = 0, minSeconds = 0, maxSeconds = 0;  // 0 when the player never finished
  double launchesPerRace = 0;
  double rivalWaitsPerRace = 0;
};

PilotSummary Summarise(const std::vector<RaceOutcome>& outcomes);

// A heading line naming the level, then one row per pilot under a header.
void PrintBalanceTable(std::ostream& out, const std::string& heading, const std::vector<PilotRaces>& pilots);
