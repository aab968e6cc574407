/*
 * Checks which instance a read through Instance() creates, finds or refuses for scene singletons,
 * and which loaded object a singleton asset type hands out. The scene tests run in KitTest's
 * scene, where objects are created and destroyed around the reads and the log and object count
 * show side effects. The asset tests need no scene: there the lifetime of plain C++ objects
 * decides the answer.
 */
#include "kit/singleton.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/singleton_asset.h"
#include "kit_test_support.h"
#include "platform/core/log.h"

// Each test has a type of its own: a type that has shut down stays shut down
// for the rest of the process.
namespace kit_test::singletons {

class Created : public Singleton<Created> {
 public:
  void Awake() override { ++awakes; }
  int awakes = 0;
};
class Found : public Singleton<Found> {};
class Destroyed : public Singleton<Destroyed> {};
class Sibling : public Singleton<Sibling> {};
class AsksInAwake : public Singleton<AsksInAwake> {
 public:
  // Runs while the outer Instance() call is still creating this object, so the nested read must
  // find the half-made instance instead of creating another.
  void Awake() override { seenInAwake = Instance(); }
  AsksInAwake* seenInAwake = nullptr;
};
class Unhosted : public Singleton<Unhosted> {};

struct NoSettings : SingletonAsset<NoSettings> {};
struct Settings : SingletonAsset<Settings> {
  explicit Settings(int v) : value(v) {}
  int value;
};

}  // namespace kit_test::singletons

namespace kit_test {
namespace {

using namespace singletons;

class SingletonTest : public KitTest {};

TEST_F(SingletonTest, TheFirstReadCreatesANamedObjectAndLaterReadsReturnIt) {
  const int objectsBefore = scene().ObjectCount();
  Created* first = Created::Instance();
  ASSERT_NE(first, nullptr);
  // The expected text holds the qualified type name, so renaming the type or its namespace changes
  // it.
  EXPECT_EQ(first->gameObject().Name(), "kit_test::singletons::Created (Singleton)");
  EXPECT_EQ(first->awakes, 1);
  EXPECT_TRUE(first->IsActiveAndEnabled());
  EXPECT_TRUE(first->SurvivesSceneLoads());

  Step(2, 0.1f);
  EXPECT_EQ(Created::Instance(), first);
  EXPECT_EQ(scene().ObjectCount(), objectsBefore + 1);
}

TEST_F(SingletonTest, AnActiveInstanceInTheSceneIsTakenAndNothingIsCreated) {
  engine::GameObject& hidden = Create("hidden");
  // The inactive candidate is added first, so a search that counted inactive objects could return
  // it instead of `placed`.
  hidden.SetActive(false);
  hidden.AddComponent<Found>();
  Found& placed = Create("placed").AddComponent<Found>();
  const int objectsBefore = scene().ObjectCount();

  EXPECT_EQ(Found::Instance(), &placed);
  EXPECT_EQ(Found::Instance(), &placed);
  EXPECT_EQ(scene().ObjectCount(), objectsBefore);
  EXPECT_FALSE(placed.SurvivesSceneLoads());
}

TEST_F(SingletonTest, OnceTheInstanceIsDestroyedEveryReadWarnsAndReturnsNothing) {
  Destroyed* instance = Destroyed::Instance();
  ASSERT_NE(instance, nullptr);
  scene().Destroy(instance->gameObject());
  Step(1, 0.1f);

  // Capture starts after the destruction, so what it holds comes from the reads alone.
  engine::LogCapture log;
  EXPECT_EQ(Destroyed::Instance(), nullptr);
  const std::string warning =
      "[Singleton] Instance 'kit_test::singletons::Destroyed' already destroyed. Returning null.";
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(log.Entries()[0].text, warning);

  // Final: a fresh one in the scene is not handed out either.
  Create("late").AddComponent<Destroyed>();
  EXPECT_EQ(Destroyed::Instance(), nullptr);
  // Two reads, two identical warnings: the message is not limited to the first read.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, warning), 2);
}

TEST_F(SingletonTest, DestroyingAnyInstanceOfTheTypeShutsItDown) {
  Sibling& kept = Create("kept").AddComponent<Sibling>();
  Sibling& other = Create("other").AddComponent<Sibling>();
  ASSERT_EQ(Sibling::Instance(), &kept);
  // `kept` is the current instance and stays alive, yet losing its sibling is enough to make the
  // next read return null.
  scene().Destroy(other);
  Step(1, 0.1f);

  engine::LogCapture log;
  EXPECT_EQ(Sibling::Instance(), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "already destroyed"), 1);
}

TEST_F(SingletonTest, ACreatedInstanceMayAskForItselfWhileWaking) {
  AsksInAwake* instance = AsksInAwake::Instance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->seenInAwake, instance);
  EXPECT_EQ(scene().FindObjectsByType<AsksInAwake>().size(), 1u);
}

TEST(SingletonWithoutEngineTest, ThereIsNoSceneToLookInOrCreateIn) {
  // A plain TEST has no KitTest fixture to start an engine; one left running would void the check
  // below.
  ASSERT_EQ(engine::Engine::Current(), nullptr);
  EXPECT_EQ(Unhosted::Instance(), nullptr);
}

TEST(SingletonAssetTest, NothingLoadedGivesNothingAndSaysNothing) {
  engine::LogCapture log;
  EXPECT_EQ(NoSettings::Instance(), nullptr);
  EXPECT_EQ(NoSettings::Instance(), nullptr);
  EXPECT_TRUE(log.Entries().empty());
}

TEST(SingletonAssetTest, TheEarliestLoadedAssetIsHandedOutUntilItGoes) {
  engine::LogCapture log;
  {
    auto first = std::make_unique<Settings>(1);
    Settings second(2);
    EXPECT_EQ(Settings::Instance(), first.get());

    // With value 1 gone, the next oldest, value 2, takes over; the later value 3 must not displace
    // it.
    first.reset();
    EXPECT_EQ(Settings::Instance(), &second);
    const Settings third(3);
    EXPECT_EQ(Settings::Instance(), &second);

    // Copying carries the value over but must not change which object is handed out.
    const Settings copy = second;
    EXPECT_EQ(copy.value, 2);
    EXPECT_EQ(Settings::Instance(), &second);
  }
  EXPECT_EQ(Settings::Instance(), nullptr);
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace kit_test
