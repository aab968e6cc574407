/*
 * Plays races of one level headless and turns each into a RaceOutcome. SimulateRace builds a game
 * session, hangs a RaceProbe beside the scene, subscribes it to the race's events and runs frames
 * until the probe asks the engine to quit or the frame budget runs out. SimulateRaces deals the
 * requests out to forked workers, which send outcomes back as text lines through pipes, written by
 * Encode and read by Decode. The parent polls the pipes, files each line under its request's
 * index, then plays the races for which no worker could be started.
 */
#include "leveltool/race_simulation.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "app/game_session.h"
#include "app/headless_limits.h"
#include "platform/app/headless_host.h"
#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"
#include "runners/player_controller.h"
#include "springs/enemy_runner_set_destination.h"
#include "springs/runner_spring_handler.h"

namespace {

// A level that has not ended after this long has stalled; a long track gets
// what a headless run of the game gives it, when that is more.
constexpr int64_t kFrameBudget = 180 * 60;

// The result is in frames, at least 180 * 60 = 10800. The division is rounded up so that a
// fraction of a frame at the end still gets its frame.
int64_t FrameBudget(const GameSession& game) {
  const double seconds = HeadlessLevelSeconds(game.RaceDistance(0));
  return std::max(kFrameBudget, static_cast<int64_t>(std::ceil(seconds / GameSession::kFrameSeconds)));
}

// Watches one race from beside the scene: the moments it is bound to, and the
// rivals' spring targets once a frame.
class RaceProbe : public engine::Component {
 public:
  // Must be set before the race starts, because OnRaceStart reads the runner list through it.
  GameAssets* assets = nullptr;
  RaceOutcome outcome;

  // Builds the list of rivals, so Update has nothing to watch before the race starts. The start
  // time kept here is what OnRunnerFinished subtracts from the finish time.
  void OnRaceStart() {
    startedAt_ = time().time;
    for (int i = 0; i < assets->allRunners.Count(); ++i) {
      auto* runner = engine::ObjectAs<engine::GameObject>(assets->allRunners[i]);
      if (!runner) continue;
      if (auto* handler = runner->GetComponent<RunnerSpringHandler>())
        handler->onSpringReleased.Add(this, &RaceProbe::OnLaunch);
      if (auto* rival = runner->GetComponent<EnemyRunnerSetDestination>()) rivals_.push_back(rival);
    }
    // Kept parallel to rivals_: waiting_[i] is whether rival i was waiting in the previous frame.
    waiting_.assign(rivals_.size(), false);
  }
  void OnLaunch() { ++outcome.launches; }
  void OnRunnerFinished(engine::Object* runner) {
    auto* go = engine::ObjectAs<engine::GameObject>(runner);
    if (go && go->GetComponent<PlayerController>()) outcome.seconds = time().time - startedAt_;
  }
  void OnWin() { outcome.playerWon = true; }
  // Asking the engine to quit ends RunHeadless early. A race that never gets here uses up its
  // budget and keeps ended false.
  void OnRaceOver() {
    outcome.ended = true;
    outcome.everyoneFinished = assets->finishedRunners.Count() >= assets->allRunners.Count();
    engine().RequestQuit();
  }

  // A rival waits when the spring it heads for is held by another runner.
  void Update() override {
    for (size_t i = 0; i < rivals_.size(); ++i) {
      EnemyRunnerSetDestination* rival = rivals_[i].Get();
      SpringBehaviour* target = rival ? rival->CurrentSpringTarget() : nullptr;
      bool waiting = false;
      if (target && !target->IsAvailable()) {
        // A spring can be unavailable because this rival is on it, which is no wait. A rival
        // without a handler cannot hold it, so that counts as waiting.
        auto* own = rival->gameObject().GetComponent<RunnerSpringHandler>();
        waiting = !own || own->Spring() != target;
      }
      // Counts the change from not waiting to waiting, not the frames: blocked for 40 frames, free
      // for one and blocked again gives 2.
      if (waiting && !waiting_[i]) ++outcome.rivalSpringWaits;
      waiting_[i] = waiting;
    }
  }

 private:
  float startedAt_ = 0;
  std::vector<engine::Handle<EnemyRunnerSetDestination>> rivals_;
  std::vector<bool> waiting_;
};

// The fields and their order must match what Decode reads, since the line carries no names.
std::string Encode(const RaceOutcome& o) {
  std::ostringstream line;
  // Every digit a float needs to read back as itself: a race played by a worker is the same race.
  line.precision(std::numeric_limits<float>::max_digits10);
  line << o.ended << ' ' << o.playerWon << ' ' << o.everyoneFinished << ' ' << o.seconds << ' ' << o.launches
       << ' ' << o.rivalSpringWaits;
  return line.str();
}

RaceOutcome Decode(const std::string& text) {
  std::istringstream line(text);
  RaceOutcome o;
  line >> o.ended >> o.playerWon >> o.everyoneFinished >> o.seconds >> o.launches >> o.rivalSpringWaits;
  // A line cut short or malformed gives the default outcome, which reads as a race that did not
  // end.
  if (!line) return {};
  return o;
}

// A pipe may take fewer bytes than offered, so the rest is offered again from where the last write
// stopped. An interrupted write is repeated; any other failure gives false.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

RaceOutcome SimulateRace(const LevelDescription& level, uint64_t seed, const PilotSkill& skill) {
  CommandLine options;
  options.seed = seed;
  // A stream without a buffer discards what the session prints.
  std::ostream quiet(nullptr);
  auto created =
      GameSession::Create(options, quiet, {level}, std::make_unique<engine::MemoryPreferenceStore>());
  if (!created) return {};
  GameSession& game = **created;
  game.pilot()->SetSkill(skill);
  GameAssets& a = game.assets();
  auto& probe = game.engine().GetScene().CreateObject("Race Probe").AddComponent<RaceProbe>();
  probe.assets = &a;
  // All subscriptions are made before RunHeadless, so the probe cannot miss the race start it
  // measures from.
  a.raceStart.AddListener(&probe, &RaceProbe::OnRaceStart);
  a.runnerFinished.AddListener(&probe, &RaceProbe::OnRunnerFinished);
  a.winLevel.AddListener(&probe, &RaceProbe::OnWin);
  game.pilot()->onRaceOver.Add(&probe, &RaceProbe::OnRaceOver);
  engine::RunHeadless(game.engine(), game.backends(), FrameBudget(game), GameSession::kFrameSeconds);
  return probe.outcome;
}

std::vector<RaceOutcome> SimulateRaces(const LevelDescription& level,
                                       const std::vector<RaceRequest>& requests, int jobs) {
  std::vector<RaceOutcome> outcomes(requests.size());
  // No requests gives min(jobs, 0) = 0, raised to 1, so the loop below does nothing and an empty
  // result comes back.
  const int workers = std::max(1, std::min<int>(jobs, static_cast<int>(requests.size())));
  if (workers <= 1) {
    for (size_t i = 0; i < requests.size(); ++i)
      outcomes[i] = SimulateRace(level, requests[i].seed, requests[i].skill);
    return outcomes;
  }
  // Each worker plays every workers-th race and writes one line per race,
  // "<index> <outcome>", down its own pipe.
  std::fflush(nullptr);
  std::vector<int> reads;
  std::vector<pid_t> pids;
  for (int w = 0; w < workers; ++w) {
    int fds[2];
    if (::pipe(fds) != 0) break;
    const pid_t pid = ::fork();
    if (pid < 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      break;
    }
    if (pid == 0) {
      ::close(fds[0]);
      for (int r : reads)
        ::close(r);
      // With 10 requests and 4 workers, worker 1 plays races 1, 5 and 9 and worker 3 plays 3 and
      // 7.
      for (size_t i = static_cast<size_t>(w); i < requests.size(); i += static_cast<size_t>(workers)) {
        const RaceOutcome o = SimulateRace(level, requests[i].seed, requests[i].skill);
        if (!WriteAll(fds[1], std::to_string(i) + ' ' + Encode(o) + '\n')) break;
      }
      ::close(fds[1]);
      ::_exit(0);
    }
    ::close(fds[1]);
    // The parent's copy of the write end is closed before the next fork. Were it left open, the
    // read end would never report end of file and the loop below would not finish.
    reads.push_back(fds[0]);
    pids.push_back(pid);
  }
  std::vector<std::string> pending(reads.size());
  std::vector<pollfd> polls;
  for (int fd : reads)
    polls.push_back({fd, POLLIN, 0});
  size_t open = polls.size();
  while (open > 0) {
    if (::poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t k = 0; k < polls.size(); ++k) {
      if (polls[k].fd < 0 || !(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t n = ::read(polls[k].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ::close(polls[k].fd);
        // poll skips negative descriptors, so a finished pipe keeps its slot and polls stays
        // parallel to pending.
        polls[k].fd = -1;
        --open;
        continue;
      }
      pending[k].append(buffer, static_cast<size_t>(n));
      // A read can end in the middle of a line or bring several, so complete lines are taken and
      // the tail waits for the next read.
      for (size_t end; (end = pending[k].find('\n')) != std::string::npos;) {
        const std::string line = pending[k].substr(0, end);
        pending[k].erase(0, end + 1);
        const size_t space = line.find(' ');
        const size_t index = std::stoul(line.substr(0, space));
        if (index < outcomes.size() && space != std::string::npos)
          outcomes[index] = Decode(line.substr(space + 1));
      }
    }
  }
  // Reaping comes after reading: a worker facing a full pipe blocks in write and would not exit
  // while the parent waited for it.
  for (pid_t pid : pids)
    ::waitpid(pid, nullptr, 0);
  // Races no worker could take (fork refused) are played here.
  for (auto w = static_cast<size_t>(pids.size()); w < static_cast<size_t>(workers); ++w) {
    // If 2 of 4 workers started, w runs over 2 and 3, the shares nobody took.
    for (size_t i = w; i < requests.size(); i += static_cast<size_t>(workers))
      outcomes[i] = SimulateRace(level, requests[i].seed, requests[i].skill);
  }
  return outcomes;
}
