#pragma once
// A main scene with a level set of probe levels, stepped frame by frame.
// Every level instance records when it is built and removed, and the fixture
// records every level request, announced index and completed load, each with
// the frame it happened in.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/prefs/preferences.h"
#include "scene/main_scene.h"

class LevelProbe : public engine::Component {
 public:
  std::vector<std::string>* events = nullptr;
  int mark = 0;  // state a fresh instance must not inherit
  void Awake() override { Record("built " + gameObject().Name()); }
  void OnDestroy() override { Record("removed " + gameObject().Name()); }
  void Record(const std::string& what) {
    events->push_back("frame " + std::to_string(time().frameCount) + ": " + what);
  }
};

// Runs queued actions in its Update, so a test can act inside a frame as a
// button press or a channel raised by a component would.
class FrameAction : public engine::Component {
 public:
  std::vector<std::function<void()>> queued;
  void Update() override {
    auto actions = std::move(queued);
    queued.clear();
    for (auto& a : actions)
      a();
  }
};

class LevelLoopTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void AddLevels(int count, const std::vector<int>& tutorial = {}) {
    for (int i = 0; i < count; ++i) {
      auto level = std::make_unique<engine::Template>(
          "Level " + std::to_string(i),
          [this](engine::GameObject& root) { root.AddComponent<LevelProbe>().events = &events; });
      assets.levelSet.Add(level.get());
      assets.levelTemplates.push_back(std::move(level));
    }
    for (int t : tutorial)
      assets.tutorialLevels.Add(t);
  }

  void Build(const MainSceneSettings& settings = {}) {
    // Recorders first, so each hears of a change before the scene's bindings act on it.
    assets.requestLevel.AddListener([this](int i) { Record("request " + std::to_string(i)); });
    assets.dataLoaded.AddListener([this](int i) { Record("play " + std::to_string(i)); });
    assets.onLevelLoaded.AddListener([this] {
      Record("loaded");
      ++loads;
    });
    scene = BuildMainScene(engine, assets, settings);
    actions = &engine.GetScene().CreateObject("actions").AddComponent<FrameAction>();
  }

  void Record(const std::string& what) {
    events.push_back("frame " + std::to_string(engine.GetTime().frameCount) + ": " + what);
  }

  // Steps one frame that runs `action` during its updates.
  void InFrame(std::function<void()> action) {
    actions->queued.push_back(std::move(action));
    engine.Step(kFrame);
  }
  void NextLevel() {
    InFrame([this] { scene.levelManager->NextLevelRaise(); });
    StepUntilLoaded();
  }

  // Steps until one more load completes; fails the test after 10 frames.
  void StepUntilLoaded() {
    const int before = loads;
    for (int i = 0; i < 10 && loads == before; ++i)
      engine.Step(kFrame);
    ASSERT_GT(loads, before) << "no load completed";
  }

  std::vector<int> PlayedIndices() const {
    std::vector<int> played;
    for (const std::string& e : events) {
      auto at = e.find(": play ");
      if (at != std::string::npos) played.push_back(std::stoi(e.substr(at + 7)));
    }
    return played;
  }

  engine::GameObject* CurrentLevel() const {
    return dynamic_cast<engine::GameObject*>(assets.currentLevelObject.Value());
  }

  engine::PreferenceStore& prefs() { return engine::Preferences::Of(engine); }

  // Declared before the engine: the levels' OnDestroy records into it at teardown.
  std::vector<std::string> events;
  int loads = 0;
  GameAssets assets;
  engine::Engine engine;
  MainScene scene;
  FrameAction* actions = nullptr;
};
