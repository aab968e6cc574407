/*
 * Checks the table through which a component's fields and properties are read and written by name,
 * with values carried in std::any. A component fills the table in DeclareMembers, MembersOf builds
 * it for a given object, and Find or DeclaredBy look entries up by declaring class. Reads and
 * writes then go through an entry's get and set, which take the object, so writes report refusals
 * as a Status.
 */
#include "platform/core/member_table.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace engine::testing {
namespace {

class Dial : public Component {
 public:
  float level = 0;
  std::string label;

  // Refuses a negative level, as a setter that validates would.
  float Level() const { return level; }
  // Returning false is enough to refuse: the table turns it into a failed write.
  bool SetLevel(float value) {
    if (value < 0) return false;
    level = value;
    return true;
  }
  // Read-only.
  int LabelLength() const { return static_cast<int>(label.size()); }
  // Readable only once labelled.
  Result<std::string> Shout() const {
    // A failed Result reaches the caller of get as an empty std::any, so has_value must be checked
    // before casting.
    return label.empty() ? Result<std::string>::Fail("no label") : Result<std::string>::Ok(label + "!");
  }
  Status SetShout(std::string value) {
    if (value.empty() || value.back() != '!') return Status::Fail("a shout ends in !");
    // Drops the mark that Shout adds back, so "loud!" is stored as "loud" and reads as "loud!"
    // again. A lone "!" is accepted but leaves the label empty, after which Shout fails.
    label = value.substr(0, value.size() - 1);
    return Status::Ok();
  }

  void DeclareMembers(MemberTable& table) const override {
    table.Field<&Dial::level>("level")
        .Field<&Dial::label>("label")
        .Property<&Dial::Level, &Dial::SetLevel>("Level")
        .Property<&Dial::LabelLength>("LabelLength")
        .Property<&Dial::Shout, &Dial::SetShout>("Shout");
  }
};

class Knob : public Dial {
 public:
  int clicks = 0;
  void DeclareMembers(MemberTable& table) const override {
    // The override replaces the base version, so without this call Dial's five entries would be
    // missing from a Knob's table.
    Dial::DeclareMembers(table);
    table.Field<&Knob::clicks>("clicks").Field<&Knob::level>("baseLevel");  // a base member, named here
  }
};

class MemberTableTest : public ::testing::Test {
 protected:
  Engine engine;
  // Must stay below engine, since members are initialized in declaration order and this one uses
  // the engine's scene.
  GameObject& object = engine.GetScene().CreateObject("dials");
};

TEST_F(MemberTableTest, FieldsAndPropertiesReadAndWriteByName) {
  Dial& dial = object.AddComponent<Dial>();
  const MemberTable table = MembersOf(dial);
  ASSERT_EQ(table.Members().size(), 5u);

  // Names are case-sensitive: "level" is the raw field, while "Level" is the property that
  // validates. Writing through the field bypasses the check for negative values.
  const ComponentMember* level = table.Find(typeid(Dial), "level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->kind, ComponentMember::Kind::Field);
  EXPECT_EQ(*level->valueType, typeid(float));
  EXPECT_TRUE(level->set(dial, std::any(2.5f)));
  EXPECT_EQ(dial.level, 2.5f);
  EXPECT_EQ(std::any_cast<float>(level->get(dial)), 2.5f);
  // A value of another type is refused, naming both, and changes nothing.
  const Status wrong = level->set(dial, std::any(3.0));
  // The literal 3.0 is a double, and the table does not convert it to the field's float.
  ASSERT_FALSE(wrong);
  EXPECT_NE(wrong.error().find(typeid(double).name()), std::string::npos) << wrong.error();
  EXPECT_EQ(dial.level, 2.5f);

  const ComponentMember* property = table.Find(typeid(Dial), "Level");
  ASSERT_NE(property, nullptr);
  EXPECT_EQ(property->kind, ComponentMember::Kind::Property);
  EXPECT_TRUE(property->set(dial, std::any(4.0f)));
  EXPECT_EQ(dial.level, 4.0f);
  EXPECT_FALSE(property->set(dial, std::any(-1.0f)));  // the setter's own refusal
  EXPECT_EQ(dial.level, 4.0f);

  const ComponentMember* length = table.Find(typeid(Dial), "LabelLength");
  ASSERT_NE(length, nullptr);
  EXPECT_FALSE(length->Writable());
  dial.label = "abc";
  EXPECT_EQ(std::any_cast<int>(length->get(dial)), 3);
  EXPECT_EQ(table.Find(typeid(Dial), "Missing"), nullptr);
}

TEST_F(MemberTableTest, AFailedReadIsEmptyAndAFailedWriteSaysWhy) {
  Dial& dial = object.AddComponent<Dial>();
  const MemberTable table = MembersOf(dial);
  const ComponentMember& shout = *table.Find(typeid(Dial), "Shout");
  EXPECT_FALSE(shout.get(dial).has_value());
  dial.label = "hey";
  EXPECT_EQ(std::any_cast<std::string>(shout.get(dial)), "hey!");
  const Status refused = shout.set(dial, std::any(std::string("quiet")));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "a shout ends in !");
  EXPECT_TRUE(shout.set(dial, std::any(std::string("loud!"))));
  EXPECT_EQ(dial.label, "loud");
}

TEST_F(MemberTableTest, EachEntryKnowsTheClassThatDeclaresIt) {
  Knob& knob = object.AddComponent<Knob>();
  const MemberTable table = MembersOf(knob);  // the run-time class's table, through the base
  // Five entries from Dial plus the two that Knob adds.
  EXPECT_EQ(table.Members().size(), 7u);
  std::vector<std::string_view> own;
  for (const ComponentMember* m : table.DeclaredBy(typeid(Knob)))
    own.push_back(m->name);
  // "baseLevel" names Dial's field: it is Dial's, whoever enters it.
  EXPECT_EQ(own, std::vector<std::string_view>{"clicks"});
  // Dial's own five plus "baseLevel": the type of &Knob::level is a pointer to a member of Dial,
  // because level is declared there.
  EXPECT_EQ(table.DeclaredBy(typeid(Dial)).size(), 6u);
  EXPECT_NE(table.Find(typeid(Dial), "baseLevel"), nullptr);

  // A bare Component declares no members, so an empty table is a normal result.
  const Component& plain = object.AddComponent<Component>();
  EXPECT_TRUE(MembersOf(plain).Members().empty());
}

}  // namespace
}  // namespace engine::testing
