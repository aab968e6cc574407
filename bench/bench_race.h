#pragma once
// The benchmarks' race: a straight level of a given length for a given number
// of runners, with only the ending springs at its far end, played by the
// autopilot, so the race is still on while it is measured.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>

#include "app/game_session.h"

// The options that play the bench level (10 runners, 400 units unless said),
// fresh progress each time.
CommandLine BenchRaceOptions(int runners = 10, int floorLength = 400);

namespace bench {

// The game stepped into its race, two seconds after the start; null with
// `error` when it cannot be made.
std::unique_ptr<GameSession> StartBenchRace(const CommandLine& options, std::ostream& out,
                                            std::string& error);

// Steps the race once per benchmark iteration and reports per frame: heap
// allocations, simulated seconds per second of CPU, and the shares of the
// loop's time spent in Bullet's step, in physics queries, and in everything
// else (the engine layer and the game).
void MeasureRaceFrames(benchmark::State& state, GameSession& game);

}  // namespace bench
