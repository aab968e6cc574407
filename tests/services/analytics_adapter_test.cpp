/*
 * Drives the adapter through its start, fail and complete reports and compares the recorded events
 * and log lines with exact strings. Each test fills the adapter's public fields, sends a report
 * and reads back what the recording backend received. A reference can hold a value, be there but
 * unassigned, or be absent altogether (nullopt). An unassigned one leaves its place empty in
 * silence, while an absent one of the chosen type also logs a warning.
 */
#include "services/analytics_adapter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "services/analytics_init.h"
#include "services_fixture.h"

namespace {

using engine::ProgressionEvent;
using engine::ProgressionStatus;
using Velmora::AnalyticsAdapter;
using Type = Velmora::AnalyticsAdapter::ProgressionVarType;

// The text is the index plus one, padded with zeros on the left: 4 gives "005". Three digits is a
// minimum, not a limit, so 999 gives "1000" and nothing is cut off.
TEST(AnalyticsAdapterFormat, FormatIntGivesTheOneBasedNumberInAtLeastThreeDigits) {
  struct Case {
    int index;
    const char* text;
  };
  for (const Case& c : {Case{0, "001"}, Case{4, "005"}, Case{11, "012"}, Case{41, "042"}, Case{998, "999"},
                        Case{999, "1000"}, Case{-1, "000"}, Case{2147483647, "2147483648"}})
    EXPECT_EQ(AnalyticsAdapter::FormatInt(c.index), c.text) << c.index;
}

class AnalyticsAdapterTest : public services_test::ServicesTest {
 protected:
  // The base class, and with it the engine, is built before this initialiser runs, so the object
  // can be created here.
  AnalyticsAdapter& adapter = Create("Analytics").AddComponent<AnalyticsAdapter>();
  engine::SharedInt level{"currentLevel"};
  engine::SharedString world{"world"};
};

// The type of the first place is left at its default, which has to be Int for "level_005" to come
// out. The adapter and AnalyticsInit are both in the scene for the one step, and two initialise
// calls are expected between them.
TEST_F(AnalyticsAdapterTest, StartInitialisesTheServiceAndEachReportSendsItsStatus) {
  adapter.progression1Int = engine::IntRef::Bound(level);
  adapter.progression1Alias = "level";
  adapter.progression2_Type = Type::String;
  adapter.progression2String = engine::StringRef();
  adapter.progression3_Type = Type::String;
  adapter.progression3String = engine::StringRef();
  Create("Init").AddComponent<AnalyticsInit>();
  Step();
  EXPECT_EQ(analytics.InitializeCalls(), 2);

  // A bound reference is read at each report, not when it is assigned: start and fail send 4 as
  // "level_005", and complete sends "level_006" after the change to 5 without rebinding.
  level.SetValue(4);
  adapter.ReportLevelStart();
  adapter.ReportLevelFail();
  level.SetValue(5);
  adapter.ReportLevelComplete();
  EXPECT_EQ(analytics.Events(),
            (std::vector<ProgressionEvent>{{ProgressionStatus::Start, "level_005", "", ""},
                                           {ProgressionStatus::Fail, "level_005", "", ""},
                                           {ProgressionStatus::Complete, "level_006", "", ""}}));
}

TEST_F(AnalyticsAdapterTest, EachLevelsStringAndWhenItIsLeftOut) {
  struct Case {
    const char* name;
    Type type;
    // The optional separates the two ways of having no value: nullopt is no reference at all,
    // while a default-constructed reference is present but unassigned.
    std::optional<engine::IntRef> intRef;
    std::optional<engine::StringRef> stringRef;
    std::string alias;
    std::string expected;
    int warnings;
  };
  engine::SharedString emptyText{"empty"};
  world.SetValue("desert");
  level.SetValue(11);
  // The "no reference at all" rows fill in the reference of the other kind, to show that the type
  // alone decides which one is read. With type Int and only the string "x" given, the place stays
  // empty and warns.
  const Case cases[] = {
      {"int, bound", Type::Int, engine::IntRef::Bound(level), std::nullopt, "level", "level_012", 0},
      {"int, constant", Type::Int, engine::IntRef::Constant(0), std::nullopt, "level", "level_001", 0},
      {"int, empty alias keeps the underscore", Type::Int, engine::IntRef::Constant(0), std::nullopt, "",
       "_001", 0},
      {"int, unassigned", Type::Int, engine::IntRef(), std::nullopt, "level", "", 0},
      {"int, no reference at all", Type::Int, std::nullopt, engine::StringRef::Constant("x"), "level", "", 1},
      {"string, bound", Type::String, std::nullopt, engine::StringRef::Bound(world), "world", "world_desert",
       0},
      {"string, empty value", Type::String, std::nullopt, engine::StringRef::Bound(emptyText), "world", "",
       0},
      {"string, unassigned", Type::String, std::nullopt, engine::StringRef(), "world", "", 0},
      {"string, no reference at all", Type::String, engine::IntRef::Constant(3), std::nullopt, "world", "",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same level in each of the three places, the other two left out without a warning.
    for (int place = 0; place < 3; ++place) {
      // A new adapter for every place keeps fields of earlier rows from leaking in. No frame is
      // stepped, so a report must work before the component's start has run.
      AnalyticsAdapter& a = Create("Analytics").AddComponent<AnalyticsAdapter>();
      Type* types[] = {&a.progression1_Type, &a.progression2_Type, &a.progression3_Type};
      std::optional<engine::IntRef>* ints[] = {&a.progression1Int, &a.progression2Int, &a.progression3Int};
      std::optional<engine::StringRef>* strings[] = {&a.progression1String, &a.progression2String,
                                                     &a.progression3String};
      std::string* aliases[] = {&a.progression1Alias, &a.progression2Alias, &a.progression3Alias};
      // All three places are silenced first and the tested one is overwritten afterwards. In the
      // other order, a row whose int reference is nullopt would lose it and no longer warn.
      for (int other = 0; other < 3; ++other)
        *ints[other] = engine::IntRef();
      *types[place] = c.type;
      *ints[place] = c.intRef;
      *strings[place] = c.stringRef;
      *aliases[place] = c.alias;

      // Opened after the setup and closed with each pass, so the counts below cover this one
      // report only.
      engine::LogCapture log;
      a.ReportLevelStart();
      std::vector<std::string> sent = {analytics.Events().back().progression1,
                                       analytics.Events().back().progression2,
                                       analytics.Events().back().progression3};
      std::vector<std::string> expected(3);
      expected[static_cast<size_t>(place)] = c.expected;
      EXPECT_EQ(sent, expected) << "place " << place;
      EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings) << "place " << place;
      EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no progression value"), c.warnings)
          << "place " << place;
    }
  }
}

// The debug line puts a space before each of the three values, even an empty one, so three empty
// values leave three spaces after "Fail:".
TEST_F(AnalyticsAdapterTest, AllThreeLeftOutSendsThreeEmptyStringsAndTheDebugLineEndsInThreeSpaces) {
  adapter.progression1Int = engine::IntRef();
  adapter.progression2Int = engine::IntRef();
  adapter.progression3Int = engine::IntRef();
  engine::LogCapture log;
  adapter.ReportLevelFail();
  EXPECT_EQ(analytics.Events(), (std::vector<ProgressionEvent>{{ProgressionStatus::Fail, "", "", ""}}));
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Debug);
  EXPECT_EQ(log.Entries()[0].text, "[Analytics] Fail:   ");
}

TEST_F(AnalyticsAdapterTest, AMissingReferenceWarnsOnEveryReportAndTheOrderIsNotChecked) {
  adapter.progression1_Type = Type::String;  // and no StringRef
  adapter.progression2Int = engine::IntRef::Constant(1);
  adapter.progression2Alias = "level";
  adapter.progression3Int = engine::IntRef();
  engine::LogCapture log;
  adapter.ReportLevelStart();
  adapter.ReportLevelComplete();
  // One absent reference and two reports make two warnings: the adapter does not remember that it
  // has already warned.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  EXPECT_EQ(analytics.Events().back(), (ProgressionEvent{ProgressionStatus::Complete, "", "level_002", ""}));
  EXPECT_EQ(log.Entries().back().text, "[Analytics] Complete:  level_002 ");
  // These follow the chosen type, not whether a reference is present: the first place is String
  // and has none. The second was left at the default type, Int.
  EXPECT_TRUE(adapter.P1ShowString());
  EXPECT_FALSE(adapter.P1ShowInt());
  EXPECT_TRUE(adapter.P2ShowInt());
}

}  // namespace
