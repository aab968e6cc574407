#include "bench_race.h"

#include <filesystem>
#include <fstream>

namespace {

std::filesystem::path WriteLevelSet() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "sprung-game-bench";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "level.json") << R"({
    "name": "Bench", "runnerCount": 10, "centerPlayerOnStartLane": true,
    "track": {"floorLength": 400, "endingPlatformOffset": 0.4, "floorWidth": 10, "sideWallHeight": 2.5,
              "startingPlatformLength": 6, "startingPlatformWidth": 10,
              "endingPlatformLength": 14, "endingPlatformWidth": 10, "emissionAreaRate": 0.35},
    "midSpawnPos": [0, 0, -3], "endingSpawnPos": [0, 0, 410],
    "finishLine": {"z": 401, "size": [10, 4, 1.2]},
    "springs": [
      {"position": [-4, 0, 399.7], "maxJumpAngle": 40, "isEndingSpring": true},
      {"position": [-2, 0, 399.7], "maxJumpAngle": 40, "isEndingSpring": true},
      {"position": [0, 0, 399.7], "maxJumpAngle": 40, "isEndingSpring": true},
      {"position": [2, 0, 399.7], "maxJumpAngle": 40, "isEndingSpring": true},
      {"position": [4, 0, 399.7], "maxJumpAngle": 40, "isEndingSpring": true}]})";
  std::ofstream(dir / "set.json") << R"({"levels": ["level.json"]})";
  return dir / "set.json";
}

}  // namespace

CommandLine BenchRaceOptions() {
  CommandLine options;
  options.levelSetPath = WriteLevelSet().string();
  options.prefsPath = (std::filesystem::temp_directory_path() / "sprung-game-bench" / "prefs.json").string();
  return options;
}

namespace bench {

std::unique_ptr<GameSession> StartBenchRace(const CommandLine& options, std::ostream& out,
                                            std::string& error) {
  std::filesystem::remove(options.prefsPath);
  auto created = GameSession::Create(options, out);
  if (!created) {
    error = created.error();
    return nullptr;
  }
  std::unique_ptr<GameSession> game = std::move(*created);
  bool racing = false;
  const engine::ListenerKey key = game->assets().raceStart.AddListener([&] { racing = true; });
  while (!racing)
    game->Step();
  game->assets().raceStart.RemoveListener(key);
  for (int i = 0; i < 120; ++i)
    game->Step();  // warm-up inside the race
  return game;
}

}  // namespace bench
