#pragma once
// Shared fixture of the physics tests: an engine stepped one fixed step (0.02 s)
// per frame, builders for the few bodies the tests need, and a ContactLog
// component that writes every contact moment it receives into one journal
// shared by all logs, so a test can assert on the order across objects.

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
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace engine::testing {

// Entries read "receiver.Event(other)", where receiver is the object the
// event was delivered to and other the name of the other collider's object.
struct ContactJournal {
  std::vector<std::string> entries;
  std::vector<int> steps;  // the step each entry was written in, 1-based
  int step = 0;

  void Clear() {
    entries.clear();
    steps.clear();
  }
};

class ContactLog : public Component {
 public:
  explicit ContactLog(ContactJournal& journal) : journal_(journal) {}

  std::function<void(Collider&)> onTriggerEnter;
  std::function<void(const Collision&)> onCollisionEnter;
  std::vector<Collision> collisions;

  void OnTriggerEnter(Collider& other) override {
    Note("TriggerEnter", other);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const Collision& collision) override {
    Note("CollisionEnter", *collision.collider);
    collisions.push_back(collision);
    if (onCollisionEnter) onCollisionEnter(collision);
  }

 private:
  void Note(std::string_view what, const Collider& other) {
    journal_.entries.push_back(gameObject().Name() + "." + std::string(what) + "(" +
                               other.gameObject().Name() + ")");
    journal_.steps.push_back(journal_.step);
  }

  ContactJournal& journal_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  Scene& scene() { return engine.GetScene(); }

  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      ++journal.step;
      engine.Step(kStep);
    }
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }

  GameObject& Object(std::string_view name, Vector3 position, GameObject* parent = nullptr) {
    GameObject& go = scene().CreateObject(name, parent ? &parent->transform() : nullptr);
    if (parent) {
      go.transform().SetLocalPosition(position);
    } else {
      go.transform().SetPosition(position);
    }
    return go;
  }

  // A static box; by default a wide floor whose top face is y = 0.
  GameObject& Box(std::string_view name, Vector3 center = {0, -0.5f, 0}, Vector3 size = {40, 1, 40},
                  bool trigger = false) {
    GameObject& go = Object(name, center);
    auto& box = go.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return go;
  }

  GameObject& Ball(std::string_view name, Vector3 position, float radius = 0.5f, bool gravity = true) {
    GameObject& go = Object(name, position);
    go.AddComponent<SphereCollider>().radius = radius;
    go.AddComponent<Rigidbody>().SetUseGravity(gravity);
    return go;
  }

  // An upright capsule 2 m tall, radius 0.5, that does not tip over.
  GameObject& Runner(std::string_view name, Vector3 position) {
    GameObject& go = Object(name, position);
    go.AddComponent<CapsuleCollider>();
    go.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
    return go;
  }

  ContactLog& Log(GameObject& go) { return go.AddComponent<ContactLog>(journal); }

  // The journal entries whose receiver is `name`.
  std::vector<std::string> EntriesOf(std::string_view name) const {
    std::vector<std::string> out;
    const std::string prefix = std::string(name) + ".";
    for (const std::string& e : journal.entries) {
      if (e.starts_with(prefix)) out.push_back(e);
    }
    return out;
  }

  int CountOf(std::string_view entry) const {
    int n = 0;
    for (const std::string& e : journal.entries)
      n += e == entry ? 1 : 0;
    return n;
  }

  // Declared before the engine: logs may still write while the engine shuts down.
  ContactJournal journal;
  Engine engine;
};

}  // namespace engine::testing
