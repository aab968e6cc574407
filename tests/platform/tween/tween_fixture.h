#pragma once
// Shared fixture of the tween tests: an engine stepped frame by frame with chosen frame times, a
// journal of what happened at which game time, and a Fadeable that is a scene component, the shape
// the canvas groups and images that fade will have.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/tween/tween.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

// A fadeable component: counts the writes so a test can tell a killed fade stopped writing.
class FadeProbe : public Component, public Fadeable {
 public:
  float Alpha() const override { return alpha; }
  void SetAlpha(float value) override {
    alpha = value;
    ++writes;
  }
  float alpha = 1.0f;
  int writes = 0;
};

// Runs `action` once, in its first Update: game code creating tweens mid-frame.
class OnFirstUpdate : public Component {
 public:
  explicit OnFirstUpdate(std::function<void()> action) : action_(std::move(action)) {}
  void Update() override {
    if (action_) std::exchange(action_, nullptr)();
  }

 private:
  std::function<void()> action_;
};

class TweenTest : public ::testing::Test {
 protected:
  Scene& scene() { return engine.GetScene(); }
  GameObject& Create(std::string_view name, GameObject* parent = nullptr) {
    return scene().CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  void Frames(int count, float seconds) { engine.StepFrames(count, seconds); }
  double Now() const { return engine.GetTime().time; }

  // A callback that writes "what@<game time>" into the journal.
  std::function<void()> Note(std::string what) {
    return [this, what = std::move(what)] {
      std::ostringstream line;
      line << what << "@" << Now();
      journal.push_back(line.str());
    };
  }
  // A callback that counts its calls in `counter`.
  static std::function<void()> Count(int& counter) {
    return [&counter] { ++counter; };
  }

  Engine engine;
  Tweens& tweens = Tweens::Of(engine);
  Journal journal;
};

}  // namespace engine::testing
