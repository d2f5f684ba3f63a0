// The table of settings keys: each key declared once, and every declared value read and written
// through the store exactly as the store itself answers.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "settings/Settings.h"
#include "support/TempDir.h"

namespace settings {
namespace {

// Installs an in-memory store as the one behind engine::Prefs, so the typed keys of the table and
// the raw `store` member see the same data. gtest builds a new fixture for each test, so each
// starts with no keys stored.
class SettingsTableTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Prefs::Install(&store); }
  // Install was given the address of a member, so it is withdrawn before the fixture, and `store`
  // with it, is destroyed.
  void TearDown() override { engine::Prefs::Install(nullptr); }
  engine::MemoryPrefsStore store;
};

// The value the table says key `n` of `d` starts as after a first launch, as text.
std::string FirstRunOrDefault(const Declaration& d, int member) {
  // First-run arrays count from 0 while members count from `first`. Seats start at 1, so with
  // first-run values 1,0,1,0 seat 3 takes index 2 and gives "1". A single key uses index 0
  // whatever `member` is.
  const int i = d.IsFamily() ? member - d.first : 0;
  switch (d.kind) {
    case Kind::Int:
      // A null first-run array means the first launch has no value of its own for the key, so the
      // default stands in.
      return std::to_string(d.intFirstRun ? d.intFirstRun[i] : d.intDefault);
    case Kind::Float:
      return std::to_string(d.floatFirstRun ? d.floatFirstRun[i] : d.floatDefault);
    case Kind::String:
      return d.stringDefault;
  }
  // Reached only by a kind that has no case above.
  return "";
}

// Stores the value that FirstRunOrDefault gives as text. Both must choose index and fallback in
// the same way, or the round trip below compares different values.
void Write(engine::PrefsStore& to, const Declaration& d, const std::string& key, int member) {
  const int i = d.IsFamily() ? member - d.first : 0;
  switch (d.kind) {
    case Kind::Int:
      to.SetInt(key, d.intFirstRun ? d.intFirstRun[i] : d.intDefault);
      break;
    case Kind::Float:
      to.SetFloat(key, d.floatFirstRun ? d.floatFirstRun[i] : d.floatDefault);
      break;
    case Kind::String:
      to.SetString(key, d.stringDefault);
      break;
  }
}

// The fallback passed to the store differs from the declared default, so a missing key does not
// pass for one holding its default: a default of 0 falls back to -1, any other number to 0.
std::string Read(const engine::PrefsStore& from, const Declaration& d, const std::string& key) {
  switch (d.kind) {
    case Kind::Int:
      return std::to_string(from.GetInt(key, d.intDefault == 0 ? -1 : 0));
    case Kind::Float:
      return std::to_string(from.GetFloat(key, d.floatDefault == 0.0f ? -1.0f : 0.0f));
    case Kind::String:
      return from.GetString(key, "absent");
  }
  return "";
}

// A key is a compile-time constant, so an owner may name it in its own constants.
static_assert(std::string_view(kTableStep.Key()) == "TableStep");

// Covers the built keys, not just the declarations, so a family member that collides with a single
// key is caught too. Find must return the very same Declaration object, as the pointers are
// compared.
TEST_F(SettingsTableTest, NoKeyIsDeclaredTwiceAndEachSaysWhatItHolds) {
  std::map<std::string, std::string> owner;
  for (const Declaration* d : kAll) {
    EXPECT_STRNE(d->description, "") << d->Name();
    for (const std::string& key : d->Keys()) {
      // On a duplicate, emplace inserts nothing and returns the entry already there, so the
      // message can name both owners.
      auto [it, fresh] = owner.emplace(key, d->Name());
      EXPECT_TRUE(fresh) << key << " is declared by " << it->second << " and " << d->Name();
      EXPECT_EQ(Find(key), d) << key;
    }
  }
  EXPECT_EQ(Find("NoSuchKey"), nullptr);
  EXPECT_EQ(Find("Ball10"), nullptr) << "a member past the family's last";
}

// The member number enters the key in different ways: as a word inside it (PlayerOneIsOn), as a
// digit at its end (Player2) or as a digit in the middle (Avatar4state). These spellings are what
// the store holds, so changing one would orphan saved values.
TEST_F(SettingsTableTest, FamiliesBuildTheStoredKeys) {
  struct Case {
    std::string built, stored;
  };
  const Case cases[] = {
      {kSeatOn.Key(1), "PlayerOneIsOn"},
      {kSeatOn.Key(4), "PlayerFourIsOn"},
      {kSeatName.Key(3), "PlayerThreeName"},
      {kSeatAvatar.Key(2), "Player2"},
      {kAvatarState.Key(4), "Avatar4state"},
      {kOwnedBall.Key(9), "Ball9"},
      {kOwnedPin.Key(0), "Pin0"},
      {kOwnedLane.Key(29), "Lane29"},
      {kOwnedClub.Key(17), "Club17"},
      {kDiceFaces.Key(1), "DiceFaces1"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, c.stored);
  // Seat families run from 1 to 4, so 0 and 5 throw instead of building a key that is not
  // declared. Member 0 is valid in families that start there, such as Pin0 above.
  EXPECT_THROW(kSeatOn.Key(0), std::logic_error);
  EXPECT_THROW(kSeatName.Key(5), std::logic_error);
  EXPECT_THROW(kSeatOn.FirstRun(5), std::logic_error);
}

TEST_F(SettingsTableTest, AnAbsentKeyReadsAsItsDefault) {
  EXPECT_EQ(kTableStep.Get(), 0);
  // Music volume has a first-run value of 0.75, but a plain read of an absent key gives the
  // default 0; the first-run value does not show until it is written.
  EXPECT_EQ(kMusicVolume.Get(), 0.0f);
  EXPECT_EQ(kMatchJournal.Get(), "");
  EXPECT_EQ(kSeatOn.Get(2), 0);
  EXPECT_EQ(kSeatName.Get(1), "");
  EXPECT_FALSE(kCoins.Has());
  EXPECT_TRUE(store.Entries().empty()) << "a read writes nothing";
}

// Writes through the table and reads back by literal key, so a misspelt key in the table cannot
// hide by being wrong on both sides.
TEST_F(SettingsTableTest, WritesReachTheStoreUnderTheDeclaredKey) {
  kTableStep.Set(3);
  kSfxVolume.Set(0.25f);
  kMatchJournal.Set("journal");
  kSeatOn.Set(3, 1);
  kSeatName.Set(2, "Ada");
  kOwnedClub.Set(17, 1);
  EXPECT_EQ(store.GetInt("TableStep"), 3);
  EXPECT_EQ(store.GetFloat("SFXVolume"), 0.25f);
  EXPECT_EQ(store.GetString("MatchJournal"), "journal");
  EXPECT_EQ(store.GetInt("PlayerThreeIsOn"), 1);
  EXPECT_EQ(store.GetString("PlayerTwoName"), "Ada");
  EXPECT_EQ(store.GetInt("Club17"), 1);
  kMatchJournal.Delete();
  EXPECT_FALSE(kMatchJournal.Has());
}

TEST_F(SettingsTableTest, AKeyHoldingAnotherTypeReadsAsTheStoreReadsIt) {
  // The store answers a read of the wrong type with the caller's default; the table's typed
  // reads must answer the same, never convert.
  store.SetFloat("TableStep", 2.0f);
  // Each pair checks first that the table agrees with the raw call and then what that shared
  // answer is, as two equal but wrong answers would pass the first check alone.
  EXPECT_EQ(kTableStep.Get(), engine::Prefs::GetInt("TableStep"));
  EXPECT_EQ(kTableStep.Get(), 0);
  store.SetString("MusicVolume", "0.5");
  EXPECT_EQ(kMusicVolume.Get(), engine::Prefs::GetFloat("MusicVolume"));
  EXPECT_EQ(kMusicVolume.Get(), 0.0f);
  store.SetInt("PlayerOneName", 7);
  EXPECT_EQ(kSeatName.Get(1), engine::Prefs::GetString("PlayerOneName"));
  EXPECT_EQ(kSeatName.Get(1), "");
  store.SetString("Player1", "5");
  // The text "5" is not parsed into avatar 5; the int read gives 0.
  EXPECT_EQ(kSeatAvatar.Get(1), 0);
  // A typed write replaces the value of the other type.
  kTableStep.Set(1);
  EXPECT_EQ(store.GetInt("TableStep"), 1);
}

TEST_F(SettingsTableTest, EveryKeyRoundTripsThroughTheFileStoreWithItsType) {
  testsupport::TempDir dir;
  const auto file = dir.path / "settings.db";
  {
    // The inner scope drops this store before the file is opened again, so the values checked
    // below come from the file and not from memory.
    auto sqlite = engine::SqlitePrefsStore::Open(file, {});
    for (const Declaration* d : kAll) {
      const auto keys = d->Keys();
      // Keys are taken in member order, so key i belongs to member `first` + i: for the seats, i =
      // 2 is seat 3. For a single key the sum is ignored by Write.
      for (std::size_t i = 0; i < keys.size(); ++i)
        Write(*sqlite, *d, keys[i], d->first + static_cast<int>(i));
    }
    sqlite->Save();
  }
  auto reopened = engine::SqlitePrefsStore::Open(file, {});
  std::map<std::string, std::string> types;
  for (auto& [key, value, type] : reopened->Entries()) types[key] = type;
  std::size_t declared = 0;
  for (const Declaration* d : kAll) {
    const auto keys = d->Keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      ++declared;
      // Indexing the map gives a key missing from the file an empty type, which fails the
      // comparison instead of being skipped.
      EXPECT_EQ(types[keys[i]], d->TypeName()) << keys[i];
      EXPECT_EQ(Read(*reopened, *d, keys[i]), FirstRunOrDefault(*d, d->first + static_cast<int>(i)))
          << keys[i];
    }
  }
  // Two declarations sharing a key would leave fewer entries than were counted, and a stray key
  // would leave more.
  EXPECT_EQ(types.size(), declared) << "every declared key is a key of its own in the file";
}

// A line holds tab-separated key or key span, type, default, first-run values, range and
// description, with "-" where there is none. Expected lines that end in a tab leave the
// description open.
TEST_F(SettingsTableTest, TheListingNamesEveryDeclarationWithItsValues) {
  const std::string listing = Listing();
  for (const char* line :
       {"TableStep\tint\t0\t-\t0 to 3\tThe board's quarter turns\n",
        "MusicVolume\tfloat\t0\t0.75\t0 to 1\tMusic volume\n",
        "PlayerOneIsOn … PlayerFourIsOn\tint\t0\t1,0,1,0\t0 to 1\t",
        "Ball0 … Ball9\tint\t0\t-\t0 to 1\t", "MatchJournal\tstring\t\"\"\t-\t-\t"}) {
    EXPECT_NE(listing.find(line), std::string::npos) << line;
  }
  std::size_t lines = 0;
  for (char c : listing) lines += c == '\n';
  EXPECT_EQ(lines, kAll.size() + 1) << "a heading and one line a declaration";
}

// A stored value outside its range (a hand-edited or damaged store) is named in the report and
// reads as a fresh install's value, or a number as its nearest bound; values inside, and absent
// keys, are left alone.
TEST_F(SettingsTableTest, AStoredValueOutsideItsRangeIsReadWithinItAndReported) {
  const float kNan = std::numeric_limits<float>::quiet_NaN();
  const float kInf = std::numeric_limits<float>::infinity();
  auto text = [](auto v) { return std::to_string(v); };
  // Turns each typed read into text, so that int and float keys share one table of cases. Floats
  // come out with six decimals, as in "0.750000". A case whose key has no reader here makes at()
  // throw.
  const std::map<std::string, std::function<std::string()>> readers = {
      {"TableStep", [&] { return text(kTableStep.Get()); }},
      {"MusicVolume", [&] { return text(kMusicVolume.Get()); }},
      {"SFXVolume", [&] { return text(kSfxVolume.Get()); }},
      {"RULES", [&] { return text(kRules.Get()); }},
      {"SelectedLanguage", [&] { return text(kSelectedLanguage.Get()); }},
      {"Coins", [&] { return text(kCoins.Get()); }},
      {"PlayerThreeIsOn", [&] { return text(kSeatOn.Get(3)); }},
      {"PlayerTwoIsOn", [&] { return text(kSeatOn.Get(2)); }},
      {"Player2", [&] { return text(kSeatAvatar.Get(2)); }},
      {"ActiveClub", [&] { return text(kActiveClub.Get()); }},
  };
  struct Case {
    const char* key;
    float stored;  // a float key holds it as it is, an int key as a whole number
    std::string reads;
  };
  // Whole numbers are not clamped: 9 in TableStep reads 0, not 3, and 5 reads 1 for seat 3 but 0
  // for seat 2, their first-run values. Floats go to the nearest bound, so infinity reads 1; NaN
  // has no nearest bound and reads as the first-run 0.75.
  for (const Case& c : std::vector<Case>{
           {"TableStep", 9, "0"},
           {"TableStep", -1, "0"},
           {"TableStep", 3, "3"},
           {"MusicVolume", kNan, "0.750000"},
           {"MusicVolume", kInf, "1.000000"},
           {"SFXVolume", -0.5f, "0.000000"},
           {"SFXVolume", 1.0f, "1.000000"},
           {"RULES", 7, "1"},
           {"RULES", 2, "2"},
           {"SelectedLanguage", 36, "0"},
           {"Coins", -50, "0"},
           {"PlayerThreeIsOn", 5, "1"},
           {"PlayerTwoIsOn", 5, "0"},
           {"Player2", 21, "0"},
           {"ActiveClub", 18, "0"},
           {"ActiveClub", 17, "17"},
       }) {
    // The report covers the whole store, so a value left from the previous case would upset the
    // exact count below.
    store.DeleteAll();
    const Declaration* d = Find(c.key);
    ASSERT_NE(d, nullptr) << c.key;
    if (d->kind == Kind::Float)
      store.SetFloat(c.key, c.stored);
    else
      store.SetInt(c.key, static_cast<int>(c.stored));
    const std::string reads = readers.at(c.key)();
    EXPECT_EQ(reads, c.reads) << c.key << " holding " << c.stored;
    const std::vector<std::string> report = OutOfRange();
    // The stored number is cast as it was when written, so that InRange judges the same value and
    // type the store holds.
    const bool outside =
        d->kind == Kind::Float ? !d->InRange(c.stored) : !d->InRange(static_cast<int>(c.stored));
    ASSERT_EQ(report.size(), outside ? 1u : 0u) << c.key << " holding " << c.stored;
    if (outside) {
      // Searching backwards from position 0 can match only at the start, so this tests the line's
      // opening words.
      EXPECT_EQ(report[0].rfind(std::string("Setting ") + c.key + " holds ", 0), 0u) << report[0];
      EXPECT_NE(report[0].find("; it reads as "), std::string::npos) << report[0];
    }
  }
  store.DeleteAll();
  EXPECT_TRUE(OutOfRange().empty()) << "an absent key is not out of range";
  EXPECT_EQ(kRules.Get(), 0) << "absent, a key reads its default even outside the range";
}

}  // namespace
}  // namespace settings
