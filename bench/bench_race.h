#pragma once
// The benchmarks' race: a long level for 10 runners, so the race is still on
// while it is measured, played by the autopilot.

#include <memory>
#include <ostream>
#include <string>

#include "app/game_session.h"

// The options that play the bench level, fresh progress each time.
CommandLine BenchRaceOptions();

namespace bench {
// The game stepped into its race, two seconds after the start; null with
// `error` when it cannot be made.
std::unique_ptr<GameSession> StartBenchRace(const CommandLine& options, std::ostream& out,
                                            std::string& error);
}  // namespace bench
