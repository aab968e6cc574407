/*
 * Pins down which components a RenderWorld lists and in what order, then how the main camera is
 * picked from them. The membership tests run once for each listed component kind, with ListedIn
 * mapping a kind to its own list. Changes go through the scene, by enabling, activating,
 * destroying or instantiating, and the list is read again after them. Destruction takes effect
 * only after Engine::Step, so those tests step before they expect a component to be gone.
 */
#include "platform/render/render_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Declared without a body: a kind added to ListedKinds needs a specialization below, or the tests
// do not build.
template <class T>
std::vector<T*> ListedIn(Engine& engine);
template <>
std::vector<Camera*> ListedIn<Camera>(Engine& engine) {
  // The items are copied into a vector, so a result already taken stays as it was when membership
  // changes.
  const auto items = RenderWorld::Of(engine).Cameras();
  return {items.begin(), items.end()};
}
template <>
std::vector<MeshRenderer*> ListedIn<MeshRenderer>(Engine& engine) {
  const auto items = RenderWorld::Of(engine).MeshRenderers();
  return {items.begin(), items.end()};
}
template <>
std::vector<LineRenderer*> ListedIn<LineRenderer>(Engine& engine) {
  const auto items = RenderWorld::Of(engine).LineRenderers();
  return {items.begin(), items.end()};
}
template <>
std::vector<ParticleSystem*> ListedIn<ParticleSystem>(Engine& engine) {
  const auto items = RenderWorld::Of(engine).ParticleSystems();
  return {items.begin(), items.end()};
}

// Every kind the world lists follows the same membership rules.
template <class T>
class RenderWorldMembership : public ::testing::Test {
 protected:
  T& Make(std::string_view name, Transform* parent = nullptr) {
    return engine.GetScene().CreateObject(name, parent).template AddComponent<T>();
  }
  std::vector<T*> Listed() { return ListedIn<T>(engine); }

  Engine engine;
  // Must stay below engine: members are initialised in declaration order, and this reference is
  // taken from it.
  Scene& scene = engine.GetScene();
};

using ListedKinds = ::testing::Types<Camera, MeshRenderer, LineRenderer, ParticleSystem>;
TYPED_TEST_SUITE(RenderWorldMembership, ListedKinds);

TYPED_TEST(RenderWorldMembership, EnabledOnAnActiveObjectIsListedInCreationOrder) {
  GameObject& parent = this->scene.CreateObject("parent");
  TypeParam& a = this->Make("a", &parent.transform());
  TypeParam& b = this->Make("b");
  GameObject& asleep = this->scene.CreateObject("asleep");
  asleep.SetActive(false);
  TypeParam& c = this->Make("c", &asleep.transform());
  TypeParam& d = this->Make("d");
  EXPECT_THAT(this->Listed(), ElementsAre(&a, &b, &d)) << "a component on an inactive object is not listed";

  // Joining later does not put a component last: it goes back to where it was made.
  a.SetEnabled(false);
  EXPECT_THAT(this->Listed(), ElementsAre(&b, &d));
  // Here c joins before a does, yet a must come out first, because the order follows creation and
  // not joining.
  asleep.SetActive(true);
  a.SetEnabled(true);
  EXPECT_THAT(this->Listed(), ElementsAre(&a, &b, &c, &d));

  // The component a stays enabled itself; only its object's parent is switched off, so switching
  // that on again is enough to bring it back.
  parent.SetActive(false);
  EXPECT_THAT(this->Listed(), ElementsAre(&b, &c, &d)) << "deactivating a parent takes its subtree out";
  parent.SetActive(true);
  EXPECT_THAT(this->Listed(), ElementsAre(&a, &b, &c, &d));
}

TYPED_TEST(RenderWorldMembership, DestroyedLeavesAtTheEndOfTheFrame) {
  TypeParam& a = this->Make("a");
  TypeParam& b = this->Make("b");
  TypeParam& c = this->Make("c");
  // Two routes out of the list: b goes with its whole object, c as a single component whose object
  // stays.
  this->scene.Destroy(b.gameObject());
  this->scene.Destroy(c);
  EXPECT_THAT(this->Listed(), ElementsAre(&a, &b, &c)) << "usable for the rest of the frame";
  this->engine.Step(1.0f / 60.0f);
  EXPECT_THAT(this->Listed(), ElementsAre(&a));
}

TYPED_TEST(RenderWorldMembership, ATemplateIsListedInBuildOrderOnceItComesToLife) {
  std::vector<TypeParam*> built;
  // Starts as true so that the check after Instantiate also fails if the builder never ran.
  bool listedWhileBuilding = true;
  const Template source("rig", [&](GameObject& root) {
    built.push_back(&root.CreateChild("first").AddComponent<TypeParam>());
    // The root gets its component after its first child does, so the expected order is that of the
    // AddComponent calls and not parent before child.
    built.push_back(&root.AddComponent<TypeParam>());
    GameObject& off = root.CreateChild("off");
    // Left out of built on purpose: its object is switched off, so it must not be listed.
    off.AddComponent<TypeParam>();
    off.SetActive(false);
    built.push_back(&root.CreateChild("last").AddComponent<TypeParam>());
    listedWhileBuilding = !ListedIn<TypeParam>(this->engine).empty();
  });
  // Runs the builder before returning, so built is filled by the time it is read below.
  this->scene.Instantiate(source);
  EXPECT_FALSE(listedWhileBuilding);
  EXPECT_THAT(this->Listed(), ElementsAre(built[0], built[1], built[2]));
}

// A list shared between engines would show the component of the first in the second.
TEST(RenderWorldTest, EachEngineListsOnlyItsOwn) {
  Engine one;
  Engine two;
  MeshRenderer& mine = one.GetScene().CreateObject("mine").AddComponent<MeshRenderer>();
  EXPECT_THAT(ListedIn<MeshRenderer>(one), ElementsAre(&mine));
  EXPECT_THAT(ListedIn<MeshRenderer>(two), IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// The main camera

class MainCameraTest : public ::testing::Test {
 protected:
  Camera& Make(std::string_view name, Transform* parent = nullptr) {
    GameObject& object = engine.GetScene().CreateObject(name, parent);
    object.SetTag(Camera::kMainCameraTag);
    return object.AddComponent<Camera>();
  }

  Engine engine;
};

// Follows the choice of main camera through activation, retagging and destruction. At each point
// the answer is the earliest created camera that is both tagged and listed.
TEST_F(MainCameraTest, TheFirstTaggedInCreationOrderWinsWhateverOrderTheyWereEnabledIn) {
  GameObject& rig = engine.GetScene().CreateObject("rig");
  // Switched off before early is made under it, so early is the older camera but late is the first
  // to be enabled.
  rig.SetActive(false);
  Camera& early = Make("early", &rig.transform());
  Camera& late = Make("late");
  EXPECT_EQ(Camera::Main(engine), &late);
  rig.SetActive(true);
  EXPECT_EQ(Camera::Main(engine), &early) << "made first, enabled last";
  EXPECT_EQ(RenderWorld::Of(engine).MainCamera(), &early);

  early.gameObject().SetTag("Untagged");
  EXPECT_EQ(Camera::Main(engine), &late) << "the tag is read at each call";
  early.gameObject().SetTag(Camera::kMainCameraTag);
  rig.SetActive(false);
  EXPECT_EQ(Camera::Main(engine), &late);
  rig.SetActive(true);

  // Destroying the parent takes early with it once the frame ends, which leaves late as the only
  // candidate.
  engine.GetScene().Destroy(rig);
  engine.Step(1.0f / 60.0f);
  EXPECT_EQ(Camera::Main(engine), &late);
  engine.GetScene().Destroy(late);
  engine.Step(1.0f / 60.0f);
  // With no tagged camera left the result is null, so callers have to be ready for that.
  EXPECT_EQ(Camera::Main(engine), nullptr);
}

}  // namespace
}  // namespace engine::testing
