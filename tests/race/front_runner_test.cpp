/*
 * Checks who is named front runner and whose crown shows. Tracking begins with OnRaceStart; from
 * then on a frame writes the leader to the shared frontRunner value, and the crowns follow it.
 * While the finished list is empty the leader is the runner with the greatest z; once someone has
 * finished, it is the first entry of that list, wherever the others are. Reset empties the list
 * and stops tracking but leaves the last name in place. The tests at the end take the crown
 * component alone: how it finds its runner and when it shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standings_fixture.h"

namespace standings_test {
namespace {

using engine::Vector3;

// Exactly the runner at `expected` wears its crown.
void ExpectOnlyCrown(const std::vector<engine::GameObject*>& field, const engine::GameObject* expected) {
  // With a null expected no runner can match, so the same loop then demands that no crown shows at
  // all.
  for (const engine::GameObject* runner : field) {
    EXPECT_EQ(CrownShown(*runner), runner == expected) << runner->Name();
  }
}

TEST_F(StandingsTest, NobodyIsNamedBeforeTheRaceStarts) {
  engine::GameObject& a = Runner("a", {0, 0, 1});
  engine::GameObject& b = Runner("b", {0, 0, 2});
  Manager();
  Frames(3);
  // WasWritten tells a value that was never set from one that was set to null, which reading the
  // value alone could not.
  EXPECT_FALSE(frontRunner.WasWritten());
  ExpectOnlyCrown({&a, &b}, nullptr);
}

struct LeaderCase {
  const char* name;
  // GoogleTest prints a parameter through this function, so a failure shows the case's name
  // instead of raw bytes.
  friend void PrintTo(const LeaderCase& c, std::ostream* os) { *os << c.name; }
  std::vector<Vector3> positions;  // in runners-list order
  int leader;
};

class LeaderByTrackProgress : public StandingsTest, public ::testing::WithParamInterface<LeaderCase> {};

// Runners are created in the order of the positions, so the leader index of a case is valid both
// for field and for the runners list.
TEST_P(LeaderByTrackProgress, TheRunnerFurthestDownTheTrackWearsTheCrown) {
  const LeaderCase& c = GetParam();
  std::vector<engine::GameObject*> field;
  for (size_t i = 0; i < c.positions.size(); ++i)
    field.push_back(&Runner("runner " + std::to_string(i), c.positions[i]));
  Manager().OnRaceStart();
  Frames(1);
  EXPECT_EQ(frontRunner.Value(), field[static_cast<size_t>(c.leader)]);
  ExpectOnlyCrown(field, field[static_cast<size_t>(c.leader)]);
}

// The tie case has z of 2, 7 and 7 and expects index 1, so a later runner must be strictly ahead
// to take over. With z of -3, -1 and -2 the leader is at -1, which a search starting from a best
// of 0 would miss. The names become parts of test names, so they must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaderByTrackProgress,
    ::testing::Values(LeaderCase{"GreatestZ", {{0, 0, 1}, {0, 0, 5}, {0, 0, 3}}, 1},
                      LeaderCase{"TieGoesToTheEarlierInTheList", {{0, 0, 2}, {0, 0, 7}, {0, 0, 7}}, 1},
                      LeaderCase{"AllLevelFirstInTheList", {{3, 0, 4}, {-3, 0, 4}, {0, 0, 4}}, 0},
                      LeaderCase{"BehindTheOrigin", {{0, 0, -3}, {0, 0, -1}, {0, 0, -2}}, 1},
                      LeaderCase{"SidewaysAndHeightDoNotCount", {{9, 9, 1}, {0, 0, 1.5f}, {-9, 0, 1}}, 1},
                      LeaderCase{"AloneOnTheTrack", {{0, 0, 0}}, 0}),
    [](const ::testing::TestParamInfo<LeaderCase>& p) { return std::string(p.param.name); });

// Leader by step: z of 0, 1 and 0.5 gives b; a moves to 3 and leads; c finishes at 0.5 and takes
// the crown; a at 50 finishes second and changes nothing.
TEST_F(StandingsTest, TheCrownFollowsTheLeaderUntilTheFirstFinishThenStaysOnTheWinner) {
  engine::GameObject& a = Runner("a", {0, 0, 0});
  engine::GameObject& b = Runner("b", {1, 0, 1});
  engine::GameObject& c = Runner("c", {2, 0, 0.5f});
  const std::vector<engine::GameObject*> field{&a, &b, &c};
  Manager().OnRaceStart();
  Frames(1);
  ExpectOnlyCrown(field, &b);

  a.transform().SetPosition({0, 0, 3});  // overtakes
  Frames(1);
  ExpectOnlyCrown(field, &a);

  finished.Add(&c);  // c finishes first although a is further down the track
  Frames(1);
  EXPECT_EQ(frontRunner.Value(), &c);
  ExpectOnlyCrown(field, &c);

  a.transform().SetPosition({0, 0, 50});
  finished.Add(&a);
  Frames(5);
  EXPECT_TRUE(Manager().canSetFrontRunner);  // still tracking, still naming the winner
  ExpectOnlyCrown(field, &c);
}

TEST_F(StandingsTest, ResetEmptiesTheFinishedListAndStopsTracking) {
  int cleared = 0;
  finishedCleared.AddListener([&] { ++cleared; });
  engine::GameObject& a = Runner("a", {0, 0, 2});
  engine::GameObject& b = Runner("b", {0, 0, 1});
  Manager().OnRaceStart();
  // b finishes while behind a, z of 1 against 2, so the two rules name different runners. That
  // lets the end of the test show that the next race goes by z again.
  finished.Add(&b);
  Frames(1);
  ASSERT_EQ(frontRunner.Value(), &b);

  Manager().Reset();
  EXPECT_EQ(finished.Count(), 0);
  EXPECT_EQ(cleared, 1);
  EXPECT_FALSE(Manager().canSetFrontRunner);
  Frames(2);
  EXPECT_EQ(frontRunner.Value(), &b);  // idle: the last name stands

  Manager().OnRaceStart();  // the next race: by track progress again
  Frames(1);
  EXPECT_EQ(frontRunner.Value(), &a);
}

TEST_F(StandingsTest, WithoutARunnersListNothingIsWrittenEvenAfterAFinish) {
  engine::GameObject& a = Runner("a", {0, 0, 2});
  Manager().runnersList = nullptr;
  Manager().OnRaceStart();
  // A finisher alone would be enough to name a leader if the list of runners were bound; without
  // it even that is ignored.
  finished.Add(&a);
  Frames(2);
  EXPECT_FALSE(frontRunner.WasWritten());
  EXPECT_FALSE(CrownShown(a));
}

TEST_F(StandingsTest, AnEmptyRunnersListNamesNobody) {
  Manager().OnRaceStart();
  Frames(2);
  EXPECT_FALSE(frontRunner.WasWritten());
}

TEST_F(StandingsTest, ARunnerThatIsGoneIsPassedOver) {
  engine::GameObject& a = Runner("a", {0, 0, 1});
  engine::GameObject& b = Runner("b", {0, 0, 9});
  Manager().OnRaceStart();
  Frames(1);
  ASSERT_EQ(frontRunner.Value(), &b);
  scene().Destroy(b);
  Frames(2);  // b is removed at the end of the first; its entry then reads as nothing
  // The destroyed runner's entry stays in the list, so the search has to step over it rather than
  // rely on the count.
  EXPECT_EQ(runners.Count(), 2);
  EXPECT_EQ(frontRunner.Value(), &a);
  EXPECT_TRUE(CrownShown(a));
}

// ---------------------------------------------------------------------------------------------
// The crown itself

TEST_F(StandingsTest, TheCrownFindsItsRunnerFromAPartOfIt) {
  engine::GameObject& a = Runner("a", {0, 0, 0});
  EXPECT_EQ(Crown(a)->root.Get(), &a);
}

TEST_F(StandingsTest, TheCrownTakesTheNearestRunnerAboveItAndKeepsARootSetInTheTemplate) {
  engine::GameObject& pack = scene().CreateObject("pack");
  // Makes the parent a runner too, so a search that went on to the topmost match would wrongly
  // return pack.
  pack.AddComponent<EnemyRunnerBehaviour>();  // a further runner further up: not the nearest
  engine::GameObject& a = Runner("a", {0, 0, 0}, &pack);
  EXPECT_EQ(Crown(a)->root.Get(), &a);

  engine::GameObject& chosen = scene().CreateObject("chosen");
  engine::Template preset("preset", [&](engine::GameObject& root) {
    // The object is itself a runner that the search would find, so a root still equal to chosen
    // proves that a preset value is not overwritten.
    root.AddComponent<EnemyRunnerBehaviour>();
    root.AddComponent<RunnerCrownBehaviour>().root = &chosen;
  });
  engine::GameObject& b = scene().Instantiate(preset);
  EXPECT_EQ(b.GetComponent<RunnerCrownBehaviour>()->root.Get(), &chosen);
}

TEST_F(StandingsTest, TheCrownComparesTheRunnerItselfNotItsParts) {
  engine::GameObject& a = Runner("a", {0, 0, 0});
  RunnerCrownBehaviour& crown = *Crown(a);
  crown.SetCrownState(&a);
  EXPECT_TRUE(CrownShown(a));
  crown.SetCrownState(&crown.gameObject());  // the head carries the crown but is not the runner
  EXPECT_FALSE(CrownShown(a));
}

TEST_F(StandingsTest, ACrownWithoutARunnerNeverShows) {
  engine::Template loose("loose crown", [](engine::GameObject& root) {
    engine::GameObject& model = root.CreateChild("crown");
    root.AddComponent<RunnerCrownBehaviour>().crown = &model;
  });
  RunnerCrownBehaviour& crown = *scene().Instantiate(loose).GetComponent<RunnerCrownBehaviour>();
  ASSERT_TRUE(crown.root.IsMissing());
  // Both the front runner and the crown's root are nothing here. A bare comparison would call them
  // equal and show the crown, so a missing root has to be ruled out separately.
  crown.SetCrownState(nullptr);
  EXPECT_FALSE(crown.crown->activeSelf());
}

}  // namespace
}  // namespace standings_test
