/*
 * Exercises shared variables, lists, references and signals through what their listeners hear.
 * Most listeners append to a local vector that is compared as a whole, so a missing, extra or
 * misordered notification fails the test. Tests with scene objects build their own Engine and step
 * it after Destroy, since a destroyed object stays in place until the frame ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/shared/shared.h"

namespace engine {
namespace {

TEST(SharedVariable, EqualWriteNotifiesNobody) {
  SharedInt level("level");
  std::vector<int> heard;
  level.AddListener([&](int v) { heard.push_back(v); });
  level.SetValue(0);  // equal to the initial value
  level.SetValue(3);
  level.SetValue(3);
  level.SetValue(4);
  // The second write of 3 equals the stored value, so only the changes 0 to 3 and 3 to 4 are
  // heard.
  EXPECT_EQ(heard, (std::vector<int>{3, 4}));
  EXPECT_EQ(level.Value(), 4);
}

TEST(SharedVariable, LateListenerIsToldTheCurrentValueOnlyOnceWritten) {
  SharedInt never("never");
  std::vector<int> heard;
  never.AddListener([&](int v) { heard.push_back(v); });
  EXPECT_TRUE(heard.empty());

  SharedInt published("published");
  published.SetValue(5);
  published.AddListener([&](int v) { heard.push_back(v); });
  // Both lambdas share heard, so {5} shows two things: AddListener itself called the second one
  // with the published value, and the first stayed silent because its variable was never written.
  EXPECT_EQ(heard, (std::vector<int>{5}));
}

// A listener bound by member function. The call count tells a repeated notification from a single
// one, which the pointer alone could not.
struct Holder {
  Object* seen = nullptr;
  int calls = 0;
  void OnObject(Object* o) {
    seen = o;
    ++calls;
  }
};

TEST(SharedVariable, ObjectVariableReadsNullOnceTheObjectIsGone) {
  Engine engine;
  GameObject& manager = engine.GetScene().CreateObject("manager");
  SharedObject var("audioManager");
  var.SetValue(&manager);
  Holder late;
  var.AddListener(&late, &Holder::OnObject);
  EXPECT_EQ(late.seen, &manager);  // a late binder still gets what was published

  var.SetValue(&manager);  // same object: nobody is told
  EXPECT_EQ(late.calls, 1);

  engine.GetScene().Destroy(manager);
  engine.Step(0.02f);
  EXPECT_EQ(var.Value(), nullptr);
}

TEST(SharedList, NotificationsComeAfterTheChange) {
  IntList list("slots");
  IntChannel added("added"), removed("removed");
  SignalChannel cleared("cleared");
  // Each listener reads the list from inside the notification, so the logged counts show whether
  // the change had already been made.
  list.onAdded = &added;
  list.onRemoved = &removed;
  list.onCleared = &cleared;
  std::vector<std::string> log;
  added.AddListener(
      [&](int v) { log.push_back("added " + std::to_string(v) + " count " + std::to_string(list.Count())); });
  removed.AddListener([&](int v) {
    log.push_back("removed " + std::to_string(v) + " contains " + std::to_string(list.Contains(v)));
  });
  cleared.AddListener([&] { log.push_back("cleared count " + std::to_string(list.Count())); });

  list.Add(7);
  list.Add(8);
  list.Add(7);
  EXPECT_TRUE(list.Remove(7));   // the first of two
  EXPECT_FALSE(list.Remove(9));  // absent: no notification
  // The list was 7, 8, 7. Removing the first 7 leaves 8, 7, so the other is now at index 1.
  EXPECT_EQ(list.IndexOf(7), 1);
  // Clearing two items raises onCleared once and adds no "removed" lines to the log.
  list.Clear();
  EXPECT_EQ(log, (std::vector<std::string>{"added 7 count 1", "added 8 count 2", "added 7 count 3",
                                           "removed 7 contains 1", "cleared count 0"}));
}

TEST(SharedList, ObjectListKeepsOrderAndHoldsObjectsWeakly) {
  Engine engine;
  Scene& scene = engine.GetScene();
  GameObject& a = scene.CreateObject("a");
  GameObject& b = scene.CreateObject("b");
  ObjectList finished("finished");
  finished.Add(&b);
  finished.Add(&a);
  EXPECT_EQ(finished.IndexOf(&a), 1);
  EXPECT_EQ(finished.GetAs<GameObject>(0), &b);
  EXPECT_EQ(finished.IndexOf(nullptr), -1);

  scene.Destroy(b);
  engine.Step(0.02f);
  // Index 0 is not closed up when b goes, so a keeps index 1.
  EXPECT_EQ(finished.Count(), 2);  // the entry stays, reading as missing
  EXPECT_EQ(finished.Get(0), nullptr);
  EXPECT_EQ(finished.Get(1), &a);
}

TEST(Reference, ConstantBoundAndUnassigned) {
  SharedInt var("var");
  var.SetValue(4);

  IntRef unassigned;
  EXPECT_FALSE(unassigned.IsAssigned());
  EXPECT_EQ(unassigned.Value(), 0);

  IntRef constant = IntRef::Constant(9);
  // A constant reference writes to its own value, so var still holds 4 afterwards.
  constant.SetValue(10);
  EXPECT_EQ(constant.Value(), 10);
  EXPECT_EQ(var.Value(), 4);

  IntRef bound = IntRef::Bound(var);
  std::vector<int> heard;
  var.AddListener([&](int v) { heard.push_back(v); });  // told 4 at once
  bound.SetValue(6);                                    // writes through and notifies
  EXPECT_EQ(var.Value(), 6);
  EXPECT_EQ(bound.Value(), 6);
  EXPECT_EQ(heard, (std::vector<int>{4, 6}));
}

TEST(Reference, SceneObjectConstantReadsNullOnceTheObjectIsGone) {
  Engine engine;
  GameObject& target = engine.GetScene().CreateObject("target");
  ObjectRef ref = ObjectRef::Constant(&target);
  EXPECT_EQ(ref.Value(), &target);
  engine.GetScene().Destroy(target);
  engine.Step(0.02f);
  EXPECT_EQ(ref.Value(), nullptr);
}

TEST(SignalRef, RaisesOnlyWhenSet) {
  SignalRef unset;
  EXPECT_FALSE(unset.IsSet());
  unset.Raise();  // nothing to raise, nothing breaks

  SignalChannel win("win");
  int raised = 0;
  win.AddListener([&] { ++raised; });
  SignalRef set(&win);
  set.Raise();
  EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace engine
