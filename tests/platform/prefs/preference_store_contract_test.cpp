// Behaviour every PreferenceStore must share, run against each implementation so
// code tested with the memory store behaves the same with the file store.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "platform/prefs/preference_store.h"
#include "platform/prefs/prefs_test_support.h"

namespace engine {
namespace {

// Each maker offers the same static Make, through which the fixture builds its store without
// knowing the type. This one ignores the directory.
struct MemoryStoreMaker {
  static std::unique_ptr<PreferenceStore> Make(const std::filesystem::path&) {
    return std::make_unique<MemoryPreferenceStore>();
  }
};

// The file sits in the test's own directory, and the result converts to a pointer to the shared
// interface.
struct FileStoreMaker {
  static std::unique_ptr<PreferenceStore> Make(const std::filesystem::path& dir) {
    return std::move(*FilePreferenceStore::Open(dir / "prefs.json"));
  }
};

template <typename Maker>
class PreferenceStoreContractTest : public prefs_test::PrefsDirTest {
 protected:
  // The base SetUp has to run first, because Make uses dir_.
  void SetUp() override {
    PrefsDirTest::SetUp();
    store_ = Maker::Make(dir_);
  }

  std::unique_ptr<PreferenceStore> store_;
};

using StoreMakers = ::testing::Types<MemoryStoreMaker, FileStoreMaker>;
// Runs every TYPED_TEST below once per maker; another implementation joins by adding its maker to
// the list.
TYPED_TEST_SUITE(PreferenceStoreContractTest, StoreMakers);

TYPED_TEST(PreferenceStoreContractTest, MissingKeyReportsTheCallersDefault) {
  // The fixture is a dependent base class here, so store_ is only found through this->.
  PreferenceStore& store = *this->store_;
  EXPECT_FALSE(store.HasKey("LevelIndex"));
  EXPECT_EQ(store.GetInt("LevelIndex"), 0);
  EXPECT_EQ(store.GetInt("LevelIndex", -7), -7);
}

TYPED_TEST(PreferenceStoreContractTest, StoredValuesWinOverDefaultsAndOverwrite) {
  PreferenceStore& store = *this->store_;
  store.SetInt("LevelIndex", 2);
  store.SetInt("Zero", 0);  // Zero equals the default but must still count as present.
  store.SetInt("Min", INT_MIN);
  store.SetInt("Max", INT_MAX);
  store.SetInt("LevelIndex", 5);

  // The default 99 differs from the stored values, so a wrongly returned default is noticed.
  EXPECT_EQ(store.GetInt("LevelIndex", 99), 5);
  EXPECT_TRUE(store.HasKey("Zero"));
  EXPECT_EQ(store.GetInt("Zero", 99), 0);
  EXPECT_EQ(store.GetInt("Min"), INT_MIN);
  EXPECT_EQ(store.GetInt("Max"), INT_MAX);
}

TYPED_TEST(PreferenceStoreContractTest, KeysMatchExactlyByBytes) {
  PreferenceStore& store = *this->store_;
  // A view into a longer string: the store must not read past its end.
  const std::string longer = "LevelIndexPlayed";
  // Covers just "LevelIndex"; the next byte is 'P', not NUL, so treating the data as a C string
  // would store "LevelIndexPlayed".
  const std::string_view prefix(longer.data(), 10);
  store.SetInt(prefix, 1);
  store.SetInt("levelindex", 2);
  // The length 3 keeps the NUL and the "b". Cut at the NUL, this key would collide with "a" and
  // its 3 would be overwritten by 4.
  store.SetInt(std::string_view("a\0b", 3), 3);
  store.SetInt("a", 4);

  EXPECT_EQ(store.GetInt("LevelIndex"), 1);
  EXPECT_FALSE(store.HasKey("LevelIndexPlayed"));
  EXPECT_EQ(store.GetInt("levelindex"), 2);
  EXPECT_EQ(store.GetInt(std::string_view("a\0b", 3)), 3);
  EXPECT_EQ(store.GetInt("a"), 4);
  EXPECT_FALSE(store.HasKey("LevelIndex "));
}

TYPED_TEST(PreferenceStoreContractTest, DeleteRemovesOnlyThatKey) {
  PreferenceStore& store = *this->store_;
  store.SetInt("LevelIndex", 2);
  // Shares its beginning with the deleted key, so a delete that matched prefixes would remove it
  // too.
  store.SetInt("LevelIndexPlayed", 7);

  store.DeleteKey("LevelIndex");
  store.DeleteKey("NeverSet");

  EXPECT_FALSE(store.HasKey("LevelIndex"));
  EXPECT_EQ(store.GetInt("LevelIndex", 9), 9);
  EXPECT_EQ(store.GetInt("LevelIndexPlayed"), 7);

  // A deleted key can be set again like a new one.
  store.SetInt("LevelIndex", 3);
  EXPECT_EQ(store.GetInt("LevelIndex"), 3);
}

}  // namespace
}  // namespace engine
