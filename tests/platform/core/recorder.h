#pragma once
// Shared fixture of the core tests: an engine stepped with fixed frame times and a Recorder
// component that writes every lifecycle moment it receives into a shared journal, so a test can
// assert on the order in which the engine delivered them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

// Writes "label.Moment" for each moment and then runs the action set for it, if any.
class Recorder : public Component {
 public:
  using Action = std::function<void(Recorder&)>;

  Recorder(std::string label, Journal& journal) : label_(std::move(label)), journal_(journal) {}

  const std::string& label() const { return label_; }
  void Note(std::string_view what) { journal_.push_back(label_ + "." + std::string(what)); }

  Action onValidate, onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDisable, onDestroy;
  // Per-frame moments flood the journal; tests about other moments can turn them off. Fixed
  // steps are off by default: how many fall in a frame depends on the frame times.
  bool recordFrames = true;
  bool recordFixedUpdates = false;

  void OnValidate() override { Record("OnValidate", onValidate); }
  void Awake() override { Record("Awake", onAwake); }
  void OnEnable() override { Record("OnEnable", onEnable); }
  void Start() override { Record("Start", onStart); }
  void FixedUpdate() override {
    if (recordFixedUpdates) Note("FixedUpdate");
    if (onFixedUpdate) onFixedUpdate(*this);
  }
  void Update() override { RecordFrame("Update", onUpdate); }
  void LateUpdate() override { RecordFrame("LateUpdate", onLateUpdate); }
  void OnDisable() override { Record("OnDisable", onDisable); }
  void OnDestroy() override { Record("OnDestroy", onDestroy); }
  void OnApplicationPause(bool paused) override {
    Note(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
  }

 private:
  void Record(std::string_view moment, const Action& action) {
    Note(moment);
    if (action) action(*this);
  }
  void RecordFrame(std::string_view moment, const Action& action) {
    if (recordFrames) Note(moment);
    if (action) action(*this);
  }

  std::string label_;
  Journal& journal_;
};

// Leaves "label.frame destroyed" in the journal when the coroutine frame holding it goes away.
struct FrameProbe {
  Journal& journal;
  std::string label;
  ~FrameProbe() { journal.push_back(label + ".frame destroyed"); }
};

class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  Scene& scene() { return engine.GetScene(); }

  GameObject& Create(std::string_view name, GameObject* parent = nullptr) {
    return scene().CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  Recorder& Record(GameObject& object, std::string label) {
    return object.AddComponent<Recorder>(std::move(label), journal);
  }
  void Step(int frames = 1, float seconds = kFrame) { engine.StepFrames(frames, seconds); }
  // Runs frames until `seconds` of frame time have passed (rounded to whole frames).
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

  // The entries recorded since the last call.
  Journal Take() { return std::exchange(journal, {}); }

  // Declared before the engine: components still write to it while the engine shuts down.
  Journal journal;
  Engine engine;
};

// The entries that contain `fragment`, in order.
inline Journal Only(const Journal& journal, std::string_view fragment) {
  Journal out;
  for (const std::string& entry : journal) {
    if (entry.find(fragment) != std::string::npos) out.push_back(entry);
  }
  return out;
}

inline int Count(const Journal& journal, std::string_view entry) {
  int n = 0;
  for (const std::string& e : journal)
    n += e == entry ? 1 : 0;
  return n;
}

}  // namespace engine::testing
