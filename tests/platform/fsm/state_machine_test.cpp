/*
 * Checks in which order a state machine calls the hooks of its states. Each test state passes its
 * hooks to the shared context, a Script, which notes them in a journal and then runs any action
 * registered for that hook. Through such actions a test can ask for a state change while another
 * hook or change is still running. The tests then compare the whole journal, so an extra, missing
 * or misplaced call shows up.
 */
#include "platform/fsm/state_machine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The context: a journal of hooks and, per "State.hook", an action run after the hook is noted.
struct Script {
  std::vector<std::string> journal;
  std::vector<std::pair<std::string, std::function<void()>>> actions;

  void On(std::string hook, std::function<void()> action) {
    actions.emplace_back(std::move(hook), std::move(action));
  }
  // The name is noted before the actions run, so hooks set off by an action appear after the one
  // that caused them. The loop walks actions itself: an action may add to the journal or change
  // state, but must not add or clear actions.
  void Hook(std::string_view state, std::string_view hook) {
    const std::string name = std::string(state) + "." + std::string(hook);
    journal.push_back(name);
    for (const auto& [key, action] : actions) {
      if (key == name) action();
    }
  }
};

// The name is a template argument so that a state needs no constructor arguments. It has to be a
// named array, as below, because a string literal cannot be used as a template argument.
template <const char* Name>
class Recording : public State<Script> {
 public:
  void Enter() override {
    ++enters;
    context().Hook(Name, "enter");
  }
  void Reason() override { context().Hook(Name, "reason"); }
  void Act(float deltaTime) override {
    std::ostringstream hook;
    // A stream prints a float with up to six significant digits, so 0.1f appears as act(0.1) and
    // not with its rounding error.
    hook << "act(" << deltaTime << ")";
    context().Hook(Name, hook.str());
  }
  void Exit() override { context().Hook(Name, "exit"); }
  int enters = 0;
};

constexpr char kIdleName[] = "Idle";
constexpr char kWalkName[] = "Walk";
constexpr char kJumpName[] = "Jump";
// Each state is a class of its own because the machine tells states apart by type.
class Idle : public Recording<kIdleName> {};
class Walk : public Recording<kWalkName> {};
class Jump : public Recording<kJumpName> {};

class StateMachineTest : public ::testing::Test {
 protected:
  Script script;
  // Declared after script, since members are built in order and the machine is given the context
  // at construction.
  StateMachine<Script> fsm{script};
};

TEST_F(StateMachineTest, WithoutAStateUpdateDoesNothingAndTheFirstChangeOnlyEnters) {
  fsm.Update(0.5f);
  EXPECT_FALSE(fsm.HasState());
  EXPECT_EQ(fsm.CurrentState(), nullptr);
  EXPECT_THAT(script.journal, IsEmpty());

  fsm.ChangeState<Idle>();
  // There is no state to leave yet, so no exit comes before the enter.
  EXPECT_THAT(script.journal, ElementsAre("Idle.enter"));
  EXPECT_TRUE(fsm.IsInState<Idle>());
  EXPECT_EQ(fsm.CurrentState(), &fsm.GetState<Idle>());
}

TEST_F(StateMachineTest, HooksRunInOrderAndStatesAreKeptAcrossReentry) {
  fsm.ChangeState<Idle>();
  fsm.Update(0.25f);
  fsm.ChangeState<Walk>();
  fsm.Update(0.5f);
  fsm.ChangeState<Walk>();  // re-entry
  fsm.ChangeState<Idle>();
  EXPECT_THAT(script.journal, ElementsAre("Idle.enter", "Idle.reason", "Idle.act(0.25)", "Idle.exit",
                                          "Walk.enter", "Walk.reason", "Walk.act(0.5)", "Walk.exit",
                                          "Walk.enter", "Walk.exit", "Idle.enter"));
  // One instance per type for the machine's life: its fields saw every entry.
  EXPECT_EQ(fsm.GetState<Idle>().enters, 2);
  EXPECT_EQ(fsm.GetState<Walk>().enters, 2);
  EXPECT_TRUE(fsm.IsInState<Idle>());
  EXPECT_FALSE(fsm.IsInState<Walk>());
}

TEST_F(StateMachineTest, AChangeDuringReasonSkipsActOfBothStates) {
  // Changing to another state or re-entering the same one both count as a change.
  struct Case {
    std::function<void(StateMachine<Script>&)> change;
    std::vector<std::string> expected;
    std::vector<std::string> next;  // the update after
  };
  const Case cases[] = {
      {[](auto& m) { m.template ChangeState<Walk>(); },
       {"Idle.reason", "Idle.exit", "Walk.enter"},
       {"Walk.reason", "Walk.act(0.1)"}},
      {[](auto& m) { m.template ChangeState<Idle>(); },
       {"Idle.reason", "Idle.exit", "Idle.enter"},
       {"Idle.reason", "Idle.act(0.1)"}},
  };
  for (const Case& c : cases) {
    // Each case gets its own script and machine, so neither journal nor actions carry over; the
    // fixture's pair is not used.
    Script s;
    StateMachine<Script> machine(s);
    machine.ChangeState<Idle>();
    // Drops the Idle.enter of the setup, so that expected holds only what the update causes.
    s.journal.clear();
    bool once = true;
    s.On("Idle.reason", [&] {
      // Lets the change through once. Without this the re-entry case would change again in the
      // next update's Reason, and the Act expected there would never run.
      if (std::exchange(once, false)) c.change(machine);
    });
    machine.Update(0.1f);
    EXPECT_EQ(s.journal, c.expected);
    s.journal.clear();
    machine.Update(0.1f);
    EXPECT_EQ(s.journal, c.next);
  }
}

TEST_F(StateMachineTest, AChangeFromInsideEnterOrExitWaitsForTheChangeUnderWay) {
  // The extra journal line comes before Idle.exit, which shows that ChangeState only notes the
  // request here and returns; the change runs once Enter has finished.
  script.On("Idle.enter", [&] {
    fsm.ChangeState<Walk>();
    script.journal.push_back("requested from Idle.enter");
  });
  fsm.ChangeState<Idle>();
  EXPECT_THAT(script.journal,
              ElementsAre("Idle.enter", "requested from Idle.enter", "Idle.exit", "Walk.enter"));
  EXPECT_TRUE(fsm.IsInState<Walk>());

  // Walk -> Jump, with Walk's exit asking for Idle: Jump is still entered first, then left.
  script.journal.clear();
  // Otherwise the first action would send the machine back to Walk as soon as Idle is entered at
  // the end.
  script.actions.clear();
  script.On("Walk.exit", [&] { fsm.ChangeState<Idle>(); });
  fsm.ChangeState<Jump>();
  EXPECT_THAT(script.journal, ElementsAre("Walk.exit", "Jump.enter", "Jump.exit", "Idle.enter"));
  EXPECT_TRUE(fsm.IsInState<Idle>());
}

TEST_F(StateMachineTest, EntersThatChangeToEachOtherAreCutOffWithAnError) {
  // Each enter asks for the other state, so the chain would go on for ever without a limit.
  script.On("Idle.enter", [&] { fsm.ChangeState<Walk>(); });
  script.On("Walk.enter", [&] { fsm.ChangeState<Idle>(); });
  LogCapture log;
  fsm.ChangeState<Idle>();
  EXPECT_EQ(log.Count(LogLevel::Error, "state changes"), 1);
  // The limit counts entries including the first, and the chain is given up with a single error in
  // the log.
  EXPECT_EQ(fsm.GetState<Idle>().enters + fsm.GetState<Walk>().enters, StateMachineBase::kMaxChainedChanges);
  // The machine is still usable afterwards.
  script.actions.clear();
  fsm.ChangeState<Jump>();
  EXPECT_TRUE(fsm.IsInState<Jump>());
}

TEST_F(StateMachineTest, ChangeByIdReachesOnlyStatesAlreadyMade) {
  // An id does not create a state. Walk has not been made yet, so the change is refused through
  // the returned Status and the machine stays without a state.
  const Status unknown = fsm.ChangeState(StateIdOf<Walk>());
  ASSERT_FALSE(unknown);
  EXPECT_THAT(unknown.error(), ::testing::HasSubstr("no state of type"));
  EXPECT_FALSE(fsm.HasState());

  // Asking for a state by type makes it without calling Enter. From then on its id is known to
  // this machine.
  fsm.GetState<Walk>();  // made, not entered
  EXPECT_FALSE(fsm.HasState());
  EXPECT_TRUE(fsm.ChangeState(StateIdOf<Walk>()));
  EXPECT_THAT(script.journal, ElementsAre("Walk.enter"));
  EXPECT_EQ(fsm.CurrentStateId(), StateIdOf<Walk>());
}

}  // namespace
}  // namespace engine::testing
