// LifecycleCallbacks, ObjectListAdapter and SharedObjectSetter:
// the components that only relay to what the scene binds to them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/lifecycle_callbacks.h"
#include "kit/object_list_adapter.h"
#include "kit/shared_object_setter.h"
#include "kit_test_support.h"

namespace kit_test {
namespace {

using ::testing::ElementsAre;

class WiringTest : public KitTest {
 protected:
  static constexpr float kFrame = 0.1f;
};

TEST_F(WiringTest, LifecycleCallbacksRelayEachMoment) {
  std::vector<std::string> heard;
  engine::GameObject& object = Create("relay");
  object.SetActive(false);  // bind before the component wakes
  // Added to an inactive object, the component stays asleep, so the "created" and "enabled"
  // callbacks can be bound before they are due.
  auto& relay = object.AddComponent<LifecycleCallbacks>();
  relay.CreatedCallback.Add([&] { heard.push_back("created"); });
  relay.EnabledCallback.Add([&] { heard.push_back("enabled"); });
  relay.FirstFrameCallback.Add([&] { heard.push_back("first frame"); });
  relay.DisabledCallback.Add([&] { heard.push_back("disabled"); });
  relay.DestroyedCallback.Add([&] { heard.push_back("destroyed"); });

  object.SetActive(true);
  EXPECT_THAT(heard, ElementsAre("created", "enabled"));
  // Two frames pass but "first frame" is heard once.
  Step(2, kFrame);
  EXPECT_THAT(heard, ElementsAre("created", "enabled", "first frame"));

  heard.clear();
  // Switching off and on relays both moments again without a new "created" or "first frame".
  // Destroying the enabled object then relays "disabled" before "destroyed".
  relay.SetEnabled(false);
  relay.SetEnabled(true);
  scene().Destroy(object);
  Step(1, kFrame);
  EXPECT_THAT(heard, ElementsAre("disabled", "enabled", "disabled", "destroyed"));
}

TEST_F(WiringTest, ObjectListAdapterAddsAndRemovesInItsList) {
  engine::ObjectList list("slots");
  engine::ObjectChannel added("added");
  // The list announces additions through this channel, so it has to be connected before the first
  // Add.
  list.onAdded = &added;
  std::vector<engine::Object*> announced;
  added.AddListener([&](engine::Object* o) { announced.push_back(o); });

  engine::GameObject& a = Create("a");
  engine::GameObject& b = Create("b");
  auto& adapter = Create("adapter").AddComponent<ObjectListAdapter>(&list);
  adapter.Add(&a);
  adapter.Add(&b);
  // A duplicate is stored and announced like a new entry, which leaves the list as a, b, a.
  adapter.Add(&a);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_THAT(announced, ElementsAre(&a, &b, &a));

  // Takes out one entry per call: a, b, a becomes b, a, then b, and a further call finds no match.
  adapter.Remove(&a);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(0), &b);  // the first occurrence went
  EXPECT_EQ(list.Get(1), &a);
  adapter.Remove(&a);
  adapter.Remove(&a);  // not there any more: nothing happens
  EXPECT_EQ(list.Count(), 1);

  // Without a list the calls are ignored.
  auto& unwired = Create("unwired").AddComponent<ObjectListAdapter>();
  unwired.Add(&a);
  unwired.Remove(&b);
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(WiringTest, ObjectListAdapterFitsAnObjectChannel) {
  engine::ObjectList list("list");
  engine::ObjectChannel arrivals("arrivals");
  auto& adapter = Create("adapter").AddComponent<ObjectListAdapter>(&list);
  // Binds the member function straight to the channel: Add takes the object pointer that the
  // channel raises, so no wrapper is needed.
  arrivals.AddListener(&adapter, &ObjectListAdapter::Add);
  engine::GameObject& runner = Create("runner");
  arrivals.Raise(&runner);
  EXPECT_TRUE(list.Contains(&runner));
}

TEST_F(WiringTest, SharedObjectSetterWritesItsObjectEachTimeItIsEnabled) {
  engine::SharedObject variable("published");
  std::vector<engine::Object*> heard;
  variable.AddListener([&](engine::Object* o) { heard.push_back(o); });

  engine::GameObject& object = Create("publisher");
  // The publisher is already active, so adding the component writes the variable at once, without
  // a step.
  object.AddComponent<SharedObjectSetter>(&variable);
  EXPECT_EQ(variable.Value(), &object);

  object.SetActive(false);
  engine::GameObject& other = Create("other");
  // Another writer takes the variable while the publisher is inactive; switching the publisher on
  // overwrites it. The three values heard show that switching it off wrote nothing.
  variable.SetValue(&other);
  object.SetActive(true);
  EXPECT_EQ(variable.Value(), &object);
  EXPECT_THAT(heard, ElementsAre(&object, &other, &object));
}

TEST_F(WiringTest, SharedObjectSetterWaitsUntilItsObjectIsActive) {
  engine::SharedObject variable("published");
  engine::GameObject& object = Create("publisher");
  object.SetActive(false);
  object.AddComponent<SharedObjectSetter>(&variable);
  // Asks whether a write took place instead of comparing the value, since a null value alone would
  // not tell "not written" from "written as null".
  EXPECT_FALSE(variable.WasWritten());
  object.SetActive(true);
  EXPECT_EQ(variable.Value(), &object);
}

}  // namespace
}  // namespace kit_test
