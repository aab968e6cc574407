// The soak run: the headless game played by its autopilot for many levels
// (1000 unless told otherwise), as a long session would be. It reports the
// process's resident memory once the first level is loaded and after the last
// one, and every level whose race was over with runners still racing, with
// where each of those runners stood and what it was heading for.
//
//   sprung_soak [--levels N] [--seed S] [--level-set PATH] [--trace LEVEL] [--quiet]
//
// Exit status: 0 when every level ended with every runner in, 1 when a level
// left runners racing or the run stalled, 2 on a bad option or level set.

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/game_session.h"
#include "app/headless_limits.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/nav/ai_destination_setter.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "springs/runner_spring_handler.h"

namespace {

namespace fs = std::filesystem;

// Resident set size of this process, in kibibytes; -1 when it cannot be read.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return -1;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes the heap has handed out and not had back, in kibibytes: what RSS
// would grow by for a leak, as against pages the allocator merely keeps.
long HeapInUseKiB() {
  return static_cast<long>(::mallinfo2().uordblks / 1024);
}

std::string Fixed(float v) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(2) << v;
  return s.str();
}
std::string Point(engine::Vector3 p) {
  return "(" + Fixed(p.x) + ", " + Fixed(p.y) + ", " + Fixed(p.z) + ")";
}

// One runner that had not finished: where it is, how it moves and what it
// heads for.
std::string Describe(engine::GameObject& runner) {
  std::ostringstream line;
  line << runner.Name() << " at " << Point(runner.transform().Position());
  if (auto* body = runner.GetComponent<engine::Rigidbody>()) {
    line << ", velocity " << Point(body->Velocity()) << (body->IsKinematic() ? ", kinematic" : "");
  }
  if (auto* handler = runner.GetComponent<RunnerSpringHandler>()) {
    if (handler->IsHeldBySpring()) line << ", held by a spring";
    if (SpringBehaviour* spring = handler->Spring())
      line << ", spring '" << spring->gameObject().Name() << "'";
  }
  if (auto* setter = runner.GetComponent<engine::AIDestinationSetter>()) {
    engine::GameObject* target = setter->target.Get();
    line << ", target "
         << (target == nullptr   ? "none"
             : target == &runner ? "itself"
                                 : "'" + target->Name() + "'");
  }
  if (auto* agent = runner.GetComponent<engine::NavMeshAgent>()) {
    line << ", agent " << (agent->canMove ? "moving" : "stopped") << " at most " << Fixed(agent->maxSpeed)
         << ", destination " << Point(agent->Destination()) << ", " << agent->PathCorners().size()
         << " corners, " << Fixed(agent->RemainingDistance()) << " to go, " << agent->PlanCount() << " plans";
  }
  return line.str();
}

}  // namespace

int main(int argc, char** argv) {
  int levels = 1000;
  uint64_t seed = 0;
  bool quiet = false;
  std::string levelSet;  // empty: the shipped levels
  int trace = 0;         // a level whose runners are described every half second
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--levels" && i + 1 < argc) {
      levels = std::atoi(argv[++i]);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--level-set" && i + 1 < argc) {
      levelSet = argv[++i];
    } else if (arg == "--trace" && i + 1 < argc) {
      trace = std::atoi(argv[++i]);
    } else if (arg == "--quiet") {
      quiet = true;
    } else {
      std::cerr
          << "usage: sprung_soak [--levels N] [--seed S] [--level-set PATH] [--trace LEVEL] [--quiet]\n";
      return 2;
    }
  }
  if (levels < 1) {
    std::cerr << "sprung_soak: --levels takes a positive number\n";
    return 2;
  }

  // Fresh progress, and a navigation cache of the soak's own, both removed at the end.
  std::string scratch = (fs::temp_directory_path() / "sprung-soak-XXXXXX").string();
  if (::mkdtemp(scratch.data()) == nullptr) {
    std::perror("sprung_soak: mkdtemp");
    return 2;
  }
  ::setenv("XDG_CACHE_HOME", scratch.c_str(), 1);
  CommandLine options;
  options.seed = seed;
  options.levelSetPath = levelSet;
  options.prefsPath = (fs::path(scratch) / "prefs.json").string();

  // Quiet, the race lines go nowhere: a string stream would keep them all, and
  // the soak would measure its own log growing.
  std::ostream discard(nullptr);
  std::ostream& raceLines = quiet ? discard : std::cout;
  auto created = GameSession::Create(options, raceLines);
  if (!created) {
    std::cerr << "sprung_soak: " << created.error() << "\n";
    fs::remove_all(scratch);
    return 2;
  }
  GameSession& game = **created;
  GameAssets& assets = game.assets();

  long rssStart = -1;
  int levelIndex = 0;
  int64_t levelStartFrame = 0;
  int64_t frame = 0;
  std::vector<std::string> stuck;
  assets.onLevelLoaded.AddListener([&] {
    if (rssStart < 0) rssStart = ResidentKiB();
    levelIndex = assets.currentLevel.Value();
    levelStartFrame = frame;
  });
  int racesOver = 0;
  // Resident memory after levels 1, 10, 100, 1000...: flat once warmed up, or
  // growing with the levels played.
  struct Memory {
    int level;
    long resident, heap;
  };
  std::vector<Memory> rssByLevel;
  game.pilot()->onRaceOver.Add([&] {
    const int level = ++racesOver;
    if (level == 1 || level == 10 || level == 100 || level % 1000 == 0)
      rssByLevel.push_back({level, ResidentKiB(), HeapInUseKiB()});
    for (int i = 0; i < assets.allRunners.Count(); ++i) {
      engine::Object* runner = assets.allRunners.Get(i);
      if (assets.finishedRunners.Contains(runner)) continue;
      if (auto* go = dynamic_cast<engine::GameObject*>(runner)) {
        stuck.push_back("level " + std::to_string(level) + " (index " + std::to_string(levelIndex) +
                        "): " + Describe(*go));
      }
    }
  });

  bool stalled = false;
  while (racesOver < levels) {
    game.Step();
    ++frame;
    if (racesOver + 1 == trace && frame % 30 == 0) {
      for (int i = 0; i < assets.allRunners.Count(); ++i) {
        if (auto* go = dynamic_cast<engine::GameObject*>(assets.allRunners.Get(i))) {
          std::cerr << "trace " << Fixed(static_cast<float>(game.engine().GetTime().time)) << "s runner " << i
                    << ": " << Describe(*go) << "\n";
        }
      }
    }
    const float limit = HeadlessLevelSeconds(game.RaceDistance(levelIndex));
    if (static_cast<float>(frame - levelStartFrame) * GameSession::kFrameSeconds > limit) {
      std::cerr << "sprung_soak: level " << racesOver + 1 << " (index " << levelIndex
                << ") did not end within " << limit << " s\n";
      for (int i = 0; i < assets.allRunners.Count(); ++i) {
        engine::Object* runner = assets.allRunners.Get(i);
        auto* go = dynamic_cast<engine::GameObject*>(runner);
        if (go && !assets.finishedRunners.Contains(runner))
          std::cerr << "sprung_soak:   " << Describe(*go) << "\n";
      }
      stalled = true;
      break;
    }
  }
  const long rssEnd = ResidentKiB();

  std::cout << "soak: " << racesOver << " levels, seed " << seed << ", " << frame << " frames\n";
  std::cout << "soak: resident memory " << rssStart << " KiB after the first level loaded, " << rssEnd
            << " KiB after the last\n";
  std::cout << "soak: resident memory (heap in use) by levels played:";
  for (const Memory& m : rssByLevel)
    std::cout << " " << m.level << ": " << m.resident << " (" << m.heap << ") KiB;";
  std::cout << "\n";
  std::cout << "soak: " << stuck.size() << " runners still racing when their race was over\n";
  for (const std::string& line : stuck)
    std::cout << "soak: still racing: " << line << "\n";
  created->reset();
  fs::remove_all(scratch);
  return stalled || !stuck.empty() ? 1 : 0;
}
