/*
 * Runs one set of tests against both preference stores, so that the memory store and the SQLite
 * store keep the same contract. A backend owns what outlasts a store, shared values or a database
 * file, and the fixture opens stores from it. Writes go to the open store, Save commits them, and
 * Reopen throws the store away and opens another, which shows what was really kept. Entries
 * returns key, value as text and type name, and serves to compare whole stores at once.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "TempDir.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace engine {
namespace {

using namespace std::string_literals;
using Entry = std::tuple<std::string, std::string, std::string>;

// Each backend opens a store and reopens it the way a restart of the app would.
class MemoryBackend {
 public:
  // Every store opened here shares the same values object, which plays the part of the file on
  // disk.
  std::unique_ptr<PrefsStore> Open() { return std::make_unique<MemoryPrefsStore>(disk); }

 private:
  std::shared_ptr<PrefsValues> disk = std::make_shared<PrefsValues>();
};

class SqliteBackend {
 public:
  std::unique_ptr<PrefsStore> Open() {
    // The callback keeps a pointer to this backend, so the backend must outlive the store. Any
    // error line the store reports fails the running test.
    auto store = SqlitePrefsStore::Open(dir.path / "settings.db", [this](const std::string& line) {
      ADD_FAILURE() << "unexpected error line: " << line;
    });
    // A store that had fallen back to memory could pass the tests that never reopen it, without
    // touching the file.
    EXPECT_FALSE(store->InMemory());
    return store;
  }

 private:
  test::TempDir dir;
};

template <typename Backend>
class PrefsStoreTest : public ::testing::Test {
 protected:
  // Drops the current store without saving, as a killed or quitting app would.
  void Reopen() {
    // The old store has to be gone before the next one opens; a plain assignment would open the
    // second while the first still held the same database.
    store.reset();
    store = backend.Open();
  }

  // Declared before the store so that it is built first and destroyed last: the store is opened
  // from it, and the temporary directory must remain until the database is closed.
  Backend backend;
  std::unique_ptr<PrefsStore> store = backend.Open();
};

struct BackendNames {
  template <typename Backend>
  static std::string GetName(int) {
    return std::is_same_v<Backend, MemoryBackend> ? "Memory" : "Sqlite";
  }
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(PrefsStoreTest, Backends, BackendNames);

TYPED_TEST(PrefsStoreTest, AbsentKeysReadAsDefaults) {
  // The base class depends on the template parameter, so its members are found only through
  // "this->".
  PrefsStore& prefs = *this->store;
  EXPECT_EQ(prefs.GetInt("Coins"), 0);
  EXPECT_EQ(prefs.GetFloat("MusicVolume"), 0.0f);
  EXPECT_EQ(prefs.GetString("PlayerOneName"), "");
  EXPECT_EQ(prefs.GetInt("Coins", 7), 7);
  EXPECT_EQ(prefs.GetFloat("MusicVolume", 0.5f), 0.5f);
  EXPECT_EQ(prefs.GetString("PlayerOneName", "Red"), "Red");
  EXPECT_FALSE(prefs.HasKey("Coins"));
  // Reading with a default must not create the key.
  EXPECT_TRUE(prefs.Entries().empty());
}

TYPED_TEST(PrefsStoreTest, SettingAnotherTypeReplacesTheKey) {
  PrefsStore& prefs = *this->store;
  prefs.SetInt("k", 5);
  prefs.SetString("k", "five");
  // A key holds one value of one type. Reading it as another type gives the caller's default and
  // does not convert.
  EXPECT_EQ(prefs.GetInt("k", -1), -1);
  EXPECT_EQ(prefs.GetFloat("k", -1.0f), -1.0f);
  EXPECT_EQ(prefs.GetString("k"), "five");
  // Three types were set in turn, but only the last may reach the disk, so a single entry is left
  // after reopening.
  prefs.SetFloat("k", 0.25f);
  prefs.Save();
  this->Reopen();
  EXPECT_EQ(this->store->GetString("k", "none"), "none");
  EXPECT_EQ(this->store->GetInt("k", -1), -1);
  EXPECT_EQ(this->store->GetFloat("k"), 0.25f);
  EXPECT_EQ(this->store->Entries(), (std::vector<Entry>{{"k", "0.25", "float"}}));
}

TYPED_TEST(PrefsStoreTest, WritesAreVisibleBeforeSave) {
  PrefsStore& prefs = *this->store;
  prefs.SetInt("Coins", 120);
  prefs.SetFloat("SFXVolume", 0.75f);
  prefs.SetString("PlayerOneName", "Ada");
  EXPECT_TRUE(prefs.HasKey("Coins"));
  EXPECT_EQ(prefs.GetInt("Coins"), 120);
  EXPECT_EQ(prefs.GetFloat("SFXVolume"), 0.75f);
  EXPECT_EQ(prefs.GetString("PlayerOneName"), "Ada");
  prefs.DeleteKey("Coins");
  EXPECT_FALSE(prefs.HasKey("Coins"));
  EXPECT_EQ(prefs.GetInt("Coins", 3), 3);
}

TYPED_TEST(PrefsStoreTest, OnlySavedWritesSurviveReopen) {
  PrefsStore& prefs = *this->store;
  prefs.SetInt("Coins", 10);
  prefs.SetString("PlayerOneName", "Ada");
  prefs.Save();
  // An overwrite, a delete and a new key, none of them saved, so all three must be gone after
  // reopening.
  prefs.SetInt("Coins", 99);
  prefs.DeleteKey("PlayerOneName");
  prefs.SetInt("FirstRun", 1);
  this->Reopen();
  EXPECT_EQ(this->store->Entries(),
            (std::vector<Entry>{{"Coins", "10", "int"}, {"PlayerOneName", "Ada", "string"}}));
}

TYPED_TEST(PrefsStoreTest, SaveCommitsDeletes) {
  PrefsStore& prefs = *this->store;
  prefs.SetInt("a", 1);
  prefs.SetInt("b", 2);
  prefs.SetInt("c", 3);
  prefs.Save();
  prefs.DeleteKey("b");
  // The key "b" is already stored by the first Save, so this one has to remove it and not merely
  // leave it out.
  prefs.Save();
  this->Reopen();
  EXPECT_EQ(this->store->Entries(), (std::vector<Entry>{{"a", "1", "int"}, {"c", "3", "int"}}));

  // A key set again after DeleteAll is kept; everything else goes.
  this->store->SetInt("d", 4);
  // Drops "d", which was never saved, along with "a" and "c" from the disk. Since "c" is then set
  // to 30, Save must apply the clearing before the new value, or the key would be lost.
  this->store->DeleteAll();
  this->store->SetInt("c", 30);
  EXPECT_EQ(this->store->Entries(), (std::vector<Entry>{{"c", "30", "int"}}));
  this->store->Save();
  this->Reopen();
  EXPECT_EQ(this->store->Entries(), (std::vector<Entry>{{"c", "30", "int"}}));

  this->store->DeleteAll();
  this->store->Save();
  this->Reopen();
  EXPECT_TRUE(this->store->Entries().empty());
}

TYPED_TEST(PrefsStoreTest, NumbersRoundTripExactly) {
  // Includes values that careless text conversion spoils: negative zero, the smallest denormal,
  // the infinities and two NaNs with their own bit patterns.
  const std::vector<float> floats = {0.75f,
                                     1.0f / 3.0f,
                                     -0.0f,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::epsilon(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::bit_cast<float>(std::uint32_t{0x7fc00001u}),
                                     std::bit_cast<float>(std::uint32_t{0xffbfffffu})};
  const std::vector<int> ints = {INT_MIN, -1, 0, 1, INT_MAX};
  for (std::size_t i = 0; i < floats.size(); ++i) {
    this->store->SetFloat("f" + std::to_string(i), floats[i]);
  }
  for (std::size_t i = 0; i < ints.size(); ++i)
    this->store->SetInt("i" + std::to_string(i), ints[i]);
  this->store->Save();
  this->Reopen();
  for (std::size_t i = 0; i < floats.size(); ++i) {
    // The default 42 is not among the stored values, so a missing key cannot pass for a correct
    // one.
    const float read = this->store->GetFloat("f" + std::to_string(i), 42.0f);
    // Bits are compared because == would accept 0.0 for -0.0 and would reject a NaN that came back
    // intact.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(floats[i]))
        << "float " << i << " read back as " << read;
  }
  for (std::size_t i = 0; i < ints.size(); ++i) {
    EXPECT_EQ(this->store->GetInt("i" + std::to_string(i), 42), ints[i]);
  }
}

TYPED_TEST(PrefsStoreTest, OddKeysAndValuesAreKeptVerbatim) {
  // SQL text and placeholders must be stored as plain data. The s suffix keeps the zero byte in
  // "a\0b", and "a" is a key of its own, so a store that cut keys at the zero byte would merge the
  // two.
  const std::vector<std::string> keys = {
      "",
      "it's",
      "\"quoted\"",
      "'; DROP TABLE prefs; --",
      "x') ON CONFLICT DO NOTHING; DELETE FROM prefs WHERE ('1'='1",
      "?1 ?2 :key @value $x",
      "%_*[]",
      "Ключ",
      "日本語のキー",
      "🎲 six",
      "a\0b"s,
      "a",
      "trailing space ",
      std::string(5000, 'k'),
      "line\nbreak\ttab",
  };
  // The key is repeated in the value, so the odd bytes are tested in both places.
  for (const std::string& key : keys) this->store->SetString(key, "value of " + key);
  this->store->SetInt("count", static_cast<int>(keys.size()));
  this->store->Save();
  this->Reopen();

  PrefsStore& prefs = *this->store;
  for (const std::string& key : keys) {
    EXPECT_EQ(prefs.GetString(key), "value of " + key) << "key " << key;
  }
  const auto entries = prefs.Entries();
  // The extra one is "count": 15 keys make 16 entries, so no two keys were merged.
  ASSERT_EQ(entries.size(), keys.size() + 1);
  for (std::size_t i = 1; i < entries.size(); ++i) {
    // The order is strict and by bytes, as std::string compares, so "a" comes before "a\0b" in
    // both stores.
    EXPECT_LT(std::get<0>(entries[i - 1]), std::get<0>(entries[i]));
  }
}

TYPED_TEST(PrefsStoreTest, EntriesGiveValuesAsTextWithTheirType) {
  PrefsStore& prefs = *this->store;
  prefs.SetInt("b", -3);
  prefs.SetFloat("a", 0.1f);
  prefs.SetString("c", "x y");
  prefs.SetFloat("d", 0.75f);
  // Sorted by key, not in the order of setting. Floats appear as short text, "0.1" rather than the
  // longer decimal expansion of the nearest float.
  EXPECT_EQ(prefs.Entries(), (std::vector<Entry>{{"a", "0.1", "float"},
                                                 {"b", "-3", "int"},
                                                 {"c", "x y", "string"},
                                                 {"d", "0.75", "float"}}));
}

}  // namespace
}  // namespace engine
