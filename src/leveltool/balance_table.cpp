/*
 * Reduces each pilot's simulated races to shares, averages and a median, then prints them as one
 * fixed-width row per pilot. PrintBalanceTable hands each pilot's outcomes to Summarise and only
 * formats what comes back. Neither function keeps state between calls.
 */
#include "leveltool/balance_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

PilotSummary Summarise(const std::vector<RaceOutcome>& outcomes) {
  PilotSummary s;
  s.races = static_cast<int>(outcomes.size());
  // Leaves the other figures at their zero defaults; dividing by n = 0 below would give NaN.
  if (outcomes.empty()) return s;
  std::vector<float> lengths;
  int everyone = 0, wins = 0, launches = 0, waits = 0;
  for (const RaceOutcome& o : outcomes) {
    if (!o.ended) ++s.stalled;
    everyone += o.everyoneFinished ? 1 : 0;
    wins += o.playerWon ? 1 : 0;
    launches += o.launches;
    waits += o.rivalSpringWaits;
    // A race without a positive time stays out of the length figures but still counts in n for the
    // shares and averages.
    if (o.seconds > 0) lengths.push_back(o.seconds);
  }
  const double n = static_cast<double>(outcomes.size());
  s.everyoneFinishedShare = everyone / n;
  s.winRate = wins / n;
  s.launchesPerRace = launches / n;
  s.rivalWaitsPerRace = waits / n;
  if (!lengths.empty()) {
    std::sort(lengths.begin(), lengths.end());
    const size_t mid = lengths.size() / 2;
    // For 40, 30, 60 and 50 the sorted list has mid = 2, so the median is (40 + 50) / 2 = 45; with
    // three values it is lengths[1].
    s.medianSeconds = lengths.size() % 2 ? lengths[mid] : (lengths[mid - 1] + lengths[mid]) / 2;
    s.minSeconds = lengths.front();
    s.maxSeconds = lengths.back();
  }
  return s;
}

void PrintBalanceTable(std::ostream& out, const std::string& heading, const std::vector<PilotRaces>& pilots) {
  out << heading << "\n";
  out << "  pilot   races  all finished  win rate  race length s: median (range)  launches/race  rival "
         "waits/race"
      << "\n";
  for (const PilotRaces& p : pilots) {
    const PilotSummary s = Summarise(p.outcomes);
    char length[64];
    std::snprintf(length, sizeof length, "%.1f (%.1f-%.1f)", s.medianSeconds, s.minSeconds, s.maxSeconds);
    char line[256];
    // Rounded down: one race in two hundred that left a runner behind must not read as 100%.
    std::snprintf(line, sizeof line, "  %-7s %5d  %11.0f%%  %7.0f%%  %-30s  %13.1f  %16.2f", p.pilot.c_str(),
                  s.races, std::floor(s.everyoneFinishedShare * 100), s.winRate * 100, length, s.launchesPerRace,
                  s.rivalWaitsPerRace);
    out << line;
    if (s.stalled) out << "  (" << s.stalled << " stalled)";
    out << "\n";
  }
}
