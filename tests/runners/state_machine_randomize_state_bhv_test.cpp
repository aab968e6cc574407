#include "runners/state_machine_randomize_state_bhv.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"

namespace {

constexpr uint64_t kSeed = 20240611;
constexpr float kFrame = 1.0f / 60.0f;

StateMachineRandomizeStateBhv Variant(int min, int max, bool useBlendTree, std::string parameter) {
  StateMachineRandomizeStateBhv b;
  b.Min = min;
  b.Max = max;
  b.parameterName = std::move(parameter);
  b.useBlendTree = useBlendTree;
  return b;
}

// An animator whose default state "Pick" carries the behaviour under test, with an any-state
// transition back into "Pick" on the trigger "again", and a plain state "Other".
class RandomizeStateTest : public ::testing::Test {
 protected:
  void Make(const StateMachineRandomizeStateBhv& behaviour) {
    engine::AnimatorControllerBuilder b("Variants");
    b.AddFloat("variant", -1);
    b.AddInt("variantIndex", -1);
    b.AddTrigger("again");
    b.AddState("Pick", nullptr).Loop().Behaviour(behaviour);
    b.AddState("Other", nullptr).Loop();
    b.AddAnyStateTransition("Pick").WhenTrigger("again").CanTransitionToSelf();
    std::vector<std::string> errors;
    controller = b.Build(&errors);
    ASSERT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    animator = &engine->GetScene().CreateObject("Runner").AddComponent<engine::Animator>(controller.get());
  }

  // Enters "Pick" afresh, at once.
  void Enter() { animator->Play("Pick"); }
  float Float() const { return animator->GetFloat("variant"); }
  int Int() const { return animator->GetInteger("variantIndex"); }

  // Declared before the engine: its animators run it until the engine is gone.
  std::unique_ptr<const engine::AnimatorController> controller;
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(engine::EngineSettings{kSeed});
  engine::Animator* animator = nullptr;
};

// The behaviour draws from the engine's seeded source: the same seed gives the same variants as a
// fresh generator with that seed, mapped as described (the draw from 0 to Max, times 1/(Max-Min)).
TEST_F(RandomizeStateTest, BlendVariantsFollowTheEnginesSeededRandomSource) {
  Make(Variant(0, 3, true, "variant"));
  engine->GetRandom().Seed(kSeed);
  engine::Random replay(kSeed);
  for (int i = 0; i < 200; ++i) {
    Enter();
    const int n = replay.Range(0, 4);
    ASSERT_FLOAT_EQ(Float(), static_cast<float>(n) * (1.0f / 3.0f)) << "entry " << i;
  }
  EXPECT_EQ(Int(), -1) << "the integer is left alone in blend mode";
}

TEST_F(RandomizeStateTest, IntegerVariantsFollowTheEnginesSeededRandomSource) {
  Make(Variant(1, 3, false, "variantIndex"));
  engine->GetRandom().Seed(kSeed);
  engine::Random replay(kSeed);
  for (int i = 0; i < 200; ++i) {
    Enter();
    ASSERT_EQ(Int(), replay.Range(1, 4)) << "entry " << i;
  }
  EXPECT_EQ(Float(), -1) << "the float is left alone in integer mode";
}

TEST_F(RandomizeStateTest, BlendVariantsOfZeroToThreeComeWithEqualChance) {
  Make(Variant(0, 3, true, "variant"));
  std::map<float, int> counts;
  constexpr int kEntries = 4000;
  for (int i = 0; i < kEntries; ++i) {
    Enter();
    ++counts[Float()];
  }
  const float expected[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
  ASSERT_EQ(counts.size(), 4u) << "only the four variants appear";
  for (float value : expected) {
    ASSERT_EQ(counts.count(value), 1u) << value;
    // 1000 expected, standard deviation about 27.
    EXPECT_NEAR(counts[value], kEntries / 4, 150) << value;
  }
}

TEST_F(RandomizeStateTest, IntegerVariantsOfOneToThreeComeWithEqualChance) {
  Make(Variant(1, 3, false, "variantIndex"));
  std::map<int, int> counts;
  constexpr int kEntries = 3000;
  for (int i = 0; i < kEntries; ++i) {
    Enter();
    ++counts[Int()];
  }
  ASSERT_EQ(counts.size(), 3u);
  for (int value : {1, 2, 3})
    EXPECT_NEAR(counts[value], kEntries / 3, 150) << value;
}

struct RangeCase {
  const char* name;
  friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
  int min;
  int max;
  bool useBlendTree;
  std::set<double> values;  // every value that must appear, and nothing else
};

class VariantRange : public RandomizeStateTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(VariantRange, ProducesExactlyTheExpectedValues) {
  const RangeCase& c = GetParam();
  Make(Variant(c.min, c.max, c.useBlendTree, c.useBlendTree ? "variant" : "variantIndex"));
  std::set<double> seen;
  for (int i = 0; i < 400; ++i) {
    Enter();
    seen.insert(c.useBlendTree ? static_cast<double>(Float()) : static_cast<double>(Int()));
  }
  EXPECT_EQ(seen, c.values);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VariantRange,
    ::testing::Values(
        RangeCase{"BlendZeroToThree", 0, 3, true, {0.0, 1.0f / 3.0f, 2.0f / 3.0f, 1.0}},
        RangeCase{"BlendZeroToOne", 0, 1, true, {0.0, 1.0}},
        // The draw starts at 0, not at Min, and the step is 1/(Max - Min): 0, 0.5, 1, 1.5.
        RangeCase{"BlendOneToThreeDrawsFromZero", 1, 3, true, {0.0, 0.5, 1.0, 1.5}},
        RangeCase{"BlendMinusOneToOne", -1, 1, true, {0.0, 0.5}},
        // Max equal to Min is misuse; the one variant there is shows instead of a division by 0.
        RangeCase{"BlendMaxEqualsMin", 2, 2, true, {0.0}},
        RangeCase{"IntegerOneToThree", 1, 3, false, {1, 2, 3}},
        RangeCase{"IntegerNegative", -2, 0, false, {-2, -1, 0}}, RangeCase{"IntegerSingle", 5, 5, false, {5}},
        RangeCase{"IntegerMaxBelowMinGivesMin", 3, 1, false, {3}},
        RangeCase{"IntegerTopOfTheRange", INT_MAX - 1, INT_MAX, false, {INT_MAX - 1.0, INT_MAX}},
        RangeCase{"IntegerBottomOfTheRange", INT_MIN, INT_MIN + 1, false, {INT_MIN, INT_MIN + 1.0}}));

TEST_F(RandomizeStateTest, WholeIntegerRangeDrawsWithoutOverflow) {
  Make(Variant(INT_MIN, INT_MAX, false, "variantIndex"));
  std::set<int> seen;
  for (int i = 0; i < 100; ++i) {
    Enter();
    seen.insert(Int());
  }
  EXPECT_GT(seen.size(), 90u);
  EXPECT_LT(*seen.begin(), 0);
  EXPECT_GT(*seen.rbegin(), 0);
}

TEST_F(RandomizeStateTest, BlendUpToTheLargestIntStaysWithinZeroAndOne) {
  Make(Variant(0, INT_MAX, true, "variant"));
  for (int i = 0; i < 100; ++i) {
    Enter();
    ASSERT_GE(Float(), 0.0f);
    ASSERT_LE(Float(), 1.0f);
  }
}

// In the frame loop: the default state's first entry and each entry by a transition draw once;
// the frames in between, while the state plays on, draw nothing.
TEST_F(RandomizeStateTest, DrawsOnEveryEntryAndOnlyThen) {
  Make(Variant(0, 1000, false, "variantIndex"));
  engine->GetRandom().Seed(kSeed);
  engine::Random replay(kSeed);
  engine->Step(kFrame);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Pick");
  int expected = replay.Range(0, 1001);
  EXPECT_EQ(Int(), expected) << "default state's first entry";
  for (int entry = 0; entry < 10; ++entry) {
    engine->StepFrames(5, kFrame);
    EXPECT_EQ(Int(), expected) << "no draw while the state plays on";
    animator->SetTrigger("again");
    engine->Step(kFrame);
    expected = replay.Range(0, 1001);
    EXPECT_EQ(Int(), expected) << "entry " << entry;
  }
  // Leaving the state draws nothing either.
  animator->Play("Other");
  engine->StepFrames(3, kFrame);
  EXPECT_EQ(Int(), expected);
  EXPECT_EQ(engine->GetRandom().NextUInt(), replay.NextUInt()) << "no draws beyond the entries";
}

// Every animator has its own copy, set from the controller's: one runner's entry sets its own
// parameter only.
TEST_F(RandomizeStateTest, EachAnimatorSetsOnlyItsOwnParameter) {
  Make(Variant(1, 3, false, "variantIndex"));
  auto& second = engine->GetScene().CreateObject("Second").AddComponent<engine::Animator>(controller.get());
  Enter();
  EXPECT_GE(Int(), 1);
  EXPECT_EQ(second.GetInteger("variantIndex"), -1);
}

}  // namespace
