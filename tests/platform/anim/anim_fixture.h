#pragma once
// Shared fixture of the animation tests: an engine stepped frame by frame (0.25 s frames, so
// normalized times add up exactly), a tiny tree "Runner" > "Body" > "Arm", a component that
// records the animation events the runner's object receives, a behaviour that records state
// callbacks, and a probe component that runs code in Update and LateUpdate.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/motion.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace engine::testing::anim {

// One message the recorder got: its name, argument and the frame it arrived in.
struct Received {
  std::string name;
  MessageArg argument;
  int64_t frame;
};

// Listens for the named messages and records each one it receives; `onMessage` runs after the
// record, so a test can act from inside an event.
class MessageRecorder : public Component {
 public:
  std::vector<Received> received;
  std::function<void(const Received&)> onMessage;

  void Listen(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
      std::string n(name);
      RegisterMessage(name, MessageHandler([this, n](const MessageArg& arg) {
                        received.push_back(Received{n, arg, time().frameCount});
                        if (onMessage) onMessage(received.back());
                      }));
    }
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Received& r : received)
      out.push_back(r.name);
    return out;
  }
  std::vector<std::string> NamesInFrame(int64_t frame) const {
    std::vector<std::string> out;
    for (const Received& r : received) {
      if (r.frame == frame) out.push_back(r.name);
    }
    return out;
  }
};

// One state callback: "enter", "update" or "exit", with what the behaviour was handed.
struct StateCall {
  std::string what;
  const Animator* animator;
  std::string state;
  int layer;
  float normalizedTime;
  int64_t frame;
};

// Records its callbacks into a shared list and counts its own entries (per instance). The
// optional actions run after the record.
class RecordingBehaviour : public StateMachineBehaviour {
 public:
  using Action = std::function<void(Animator&, const AnimatorStateInfo&)>;

  explicit RecordingBehaviour(std::vector<StateCall>* calls, Action enter = {}, Action exit = {})
      : calls_(calls), enter_(std::move(enter)), exit_(std::move(exit)) {}

  int entries = 0;
  bool recordUpdates = false;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override {
    ++entries;
    Record("enter", animator, state, layer);
    if (enter_) enter_(animator, state);
  }
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) override {
    if (recordUpdates) Record("update", animator, state, layer);
  }
  void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override {
    Record("exit", animator, state, layer);
    if (exit_) exit_(animator, state);
  }

 private:
  void Record(const char* what, Animator& animator, const AnimatorStateInfo& state, int layer) {
    calls_->push_back(StateCall{what, &animator, std::string(state.name), layer, state.normalizedTime,
                                animator.time().frameCount});
  }

  std::vector<StateCall>* calls_;
  Action enter_;
  Action exit_;
};

// Runs the given code in Update and LateUpdate.
class Probe : public Component {
 public:
  std::function<void()> onUpdate;
  std::function<void()> onLateUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.25f;

  AnimatorTest() {
    root = &scene().CreateObject("Runner");
    body = &root->CreateChild("Body");
    arm = &body->CreateChild("Arm");
    recorder = &root->AddComponent<MessageRecorder>();
  }

  Scene& scene() { return engine.GetScene(); }
  void Step(int frames = 1, float seconds = kFrame) { engine.StepFrames(frames, seconds); }
  int64_t Frame() const { return engine.GetTime().frameCount; }

  // Builds `builder`, failing the test if it does not compile, and keeps the controller alive
  // for the test's duration.
  const AnimatorController& Build(const AnimatorControllerBuilder& builder) {
    std::vector<std::string> errors;
    controllers.push_back(builder.Build(&errors));
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    EXPECT_NE(controllers.back(), nullptr);
    return *controllers.back();
  }
  Animator& AddAnimator(const AnimatorController& controller, GameObject* on = nullptr) {
    Animator& a = (on ? *on : *root).AddComponent<Animator>();
    a.SetController(&controller);
    return a;
  }
  // A clip of `seconds` with no keys.
  static std::shared_ptr<AnimationClip> Clip(float seconds, std::string name = {}) {
    return std::make_shared<AnimationClip>(seconds, std::move(name));
  }
  // A clip that holds the arm at `x` on the x axis.
  static std::shared_ptr<AnimationClip> ArmAt(float x, float seconds = 1.0f) {
    auto clip = Clip(seconds);
    clip->PositionKey("Body/Arm", 0.0f, Vector3(x, 0, 0));
    return clip;
  }
  std::string StateName(const Animator& a, int layer = 0) const {
    return std::string(a.GetCurrentAnimatorStateInfo(layer).name);
  }

  // Declared before the engine: the engine's components use them until it is gone.
  LogCapture log;
  std::vector<StateCall> calls;
  std::vector<std::unique_ptr<const AnimatorController>> controllers;
  Engine engine;
  GameObject* root = nullptr;
  GameObject* body = nullptr;
  GameObject* arm = nullptr;
  MessageRecorder* recorder = nullptr;
};

}  // namespace engine::testing::anim
