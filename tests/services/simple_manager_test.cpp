/*
 * Tests how an on/off setting moves between the preference store and a SharedBool. The manager
 * copies the stored number into the switch one frame after its start, and writes it back when
 * SaveStatus is called. That is why tests step once to see the old value and twice to see the
 * loaded one. A ManagerInstance also publishes its own object, in the first frame.
 */
#include "services/simple_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "services/manager_instance.h"
#include "services_fixture.h"

namespace {

using Velmora::Managers::ManagerInstance;
using Velmora::Managers::SimpleManager;

class SimpleManagerTest : public services_test::ServicesTest {
 protected:
  // The fields are filled in before the first step, ahead of the manager's start. The label is
  // also the key in the preference store, so managers with the same label share an entry.
  SimpleManager& Manager(engine::SharedBool& live, const char* label = "Sound") {
    auto& manager = Create("Manager").AddComponent<SimpleManager>();
    manager.settingsLabel = label;
    manager.managerStatus = &live;
    return manager;
  }
  engine::SharedBool status{"status"};
};

TEST_F(SimpleManagerTest, TheStoredValueReplacesTheSwitchTheFrameAfterStart) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    bool loaded;
  };
  // Only a stored 1 means on; any other number here means off, and nothing stored counts as on.
  const Case cases[] = {
      {"first run: nothing stored", std::nullopt, true},
      {"on", 1, true},
      {"off", 0, false},
      {"2 is not on", 2, false},
      {"-1 is not on", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs an empty preference store and a manager that has not started, hence an engine
    // of its own.
    engine::Engine local;
    engine::SharedBool value{"value"};
    // Set to the opposite of the expected result, so a load that did nothing would fail the row.
    value.SetValue(!c.loaded);  // what it held before
    if (c.stored) engine::Preferences::Of(local).SetInt("Sound", *c.stored);
    auto& manager = local.GetScene().CreateObject("Manager").AddComponent<SimpleManager>();
    manager.settingsLabel = "Sound";
    manager.managerStatus = &value;
    local.Step(kFrame);  // start
    EXPECT_EQ(value.Value(), !c.loaded) << "kept until the frame after start";
    local.Step(kFrame);
    EXPECT_EQ(value.Value(), c.loaded);
    EXPECT_TRUE(manager.SurvivesSceneLoads());
  }
}

// The argument is the opposite of the switch in both calls, so the stored 1 and then 0 can only
// come from the switch.
TEST_F(SimpleManagerTest, SaveStatusStoresTheSwitchNotItsArgument) {
  SimpleManager& manager = Manager(status);
  Step(2);
  EXPECT_FALSE(prefs().HasKey("Sound"));  // loading writes nothing
  status.SetValue(true);
  manager.SaveStatus(false);
  EXPECT_EQ(prefs().GetInt("Sound"), 1);
  status.SetValue(false);
  manager.SaveStatus(true);
  EXPECT_EQ(prefs().GetInt("Sound"), 0);
}

TEST_F(SimpleManagerTest, TwoManagersOfOneKeyShareTheStoredValue) {
  engine::SharedBool other{"other"};
  SimpleManager& first = Manager(status, "Vibration");
  Manager(other, "Vibration");
  prefs().SetInt("Vibration", 0);
  Step(2);
  EXPECT_FALSE(status.Value());
  EXPECT_FALSE(other.Value());
  status.SetValue(true);
  first.SaveStatus(true);
  EXPECT_EQ(prefs().GetInt("Vibration"), 1);
}

TEST_F(SimpleManagerTest, AManagerInstancePublishesItsObjectAtStartBeforeTheSettingLoads) {
  engine::SharedObject published{"audioManager"};
  prefs().SetInt("Sound", 0);
  // The switch is on and the store says off, so the change shows when the load happens: still on
  // after the first step, when the object is already published, and off after the second.
  status.SetValue(true);
  engine::GameObject& object = Create("Audio Manager");
  auto& manager = object.AddComponent<ManagerInstance>();
  manager.settingsLabel = "Sound";
  manager.managerStatus = &status;
  manager.instance = &published;
  EXPECT_EQ(published.Value(), nullptr);
  Step();
  EXPECT_EQ(published.Value(), &object);
  EXPECT_TRUE(status.Value());
  Step();
  EXPECT_FALSE(status.Value());
}

}  // namespace
