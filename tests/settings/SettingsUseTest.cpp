// The game's use of the settings store stays inside the table: every key a source names, and
// every key a whole first launch and match leave in the store, is declared with the type it is
// stored as.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "rules/MatchFixture.h"
#include "settings/Settings.h"

namespace brisquel {
namespace {

std::filesystem::path SourceRoot() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "src";
}

struct KeyUse {
  std::string file, call, key;
};

// Every call of the store's typed operations in `source` whose key is written out as a literal.
std::vector<KeyUse> LiteralKeyUses(const std::string& file, const std::string& source) {
  static const std::regex call(
      R"((Prefs::|store\.|Store\(\)\.)(GetInt|GetFloat|GetString|SetInt|SetFloat|SetString|HasKey|DeleteKey)\(\s*"([^"]*)\")");
  std::vector<KeyUse> uses;
  for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
    uses.push_back({file, (*it)[2], (*it)[3]});
  }
  return uses;
}

std::vector<KeyUse> LiteralKeyUsesInSources() {
  std::vector<KeyUse> uses;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceRoot())) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    for (KeyUse& use : LiteralKeyUses(entry.path().string(), text.str())) uses.push_back(use);
  }
  return uses;
}

TEST(SettingsUseTest, TheScanFindsALiteralKeyInEachFormOfCall) {
  struct Case {
    const char* line;
    const char* call;
    const char* key;
  };
  const Case cases[] = {
      {"  engine::Prefs::SetInt(\"TableStep\", step);", "SetInt", "TableStep"},
      {"soundOn = Prefs::GetInt(\"SoundState\");", "GetInt", "SoundState"},
      {"store.SetFloat(\"SFXVolume\", 1.0f);", "SetFloat", "SFXVolume"},
      {"Store().GetString( \"MatchJournal\")", "GetString", "MatchJournal"},
      {"if (!engine::Prefs::HasKey(\"RateDone\")) return;", "HasKey", "RateDone"},
  };
  for (const Case& c : cases) {
    auto uses = LiteralKeyUses("sample", c.line);
    ASSERT_EQ(uses.size(), 1u) << c.line;
    EXPECT_EQ(uses[0].call, c.call);
    EXPECT_EQ(uses[0].key, c.key);
  }
  EXPECT_TRUE(LiteralKeyUses("sample", "engine::Prefs::GetInt(kSix.Key());").empty());
}

TEST(SettingsUseTest, NoSourceOutsideTheTableWritesAKeyOut) {
  ASSERT_TRUE(std::filesystem::exists(SourceRoot() / "settings" / "Settings.h"));
  const std::string table = (SourceRoot() / "settings").string();
  for (const KeyUse& use : LiteralKeyUsesInSources()) {
    if (use.file.rfind(table, 0) == 0) continue;
    const settings::Declaration* d = settings::Find(use.key);
    ADD_FAILURE() << use.file << ": " << use.call << "(\"" << use.key << "\") names its key; use "
                  << (d ? d->Name() + " from the table" : std::string("a new declaration"));
  }
}

// A key spelled out in code, not through the table, is a second declaration waiting to drift
// from the first. Comments may name keys; the scene's snapshot names its statistics as the
// statistics keys are named, and never touches the store by key.
TEST(SettingsUseTest, NoCodeOutsideTheTableSpellsOutAKey) {
  static const std::regex literal(R"re("([^"\\]*)")re");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceRoot())) {
    const auto ext = entry.path().extension();
    const std::string folder = entry.path().parent_path().filename().string();
    if ((ext != ".cpp" && ext != ".h") || folder == "settings" || folder == "scene") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::string code = line.substr(0, line.find("//"));
      for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it) {
        if (const settings::Declaration* d = settings::Find((*it)[1].str())) {
          ADD_FAILURE() << entry.path().string() << ":" << number << " spells out \"" << (*it)[1]
                        << "\"; use " << d->Name() << " from the table";
        }
      }
    }
  }
}

class SettingsStoredTest : public testing::MatchFixture {};

TEST_F(SettingsStoredTest, AFirstLaunchAndAWholeMatchStoreOnlyDeclaredKeysOfTheirTypes) {
  store.DeleteAll();
  // The first launch switches seats 1 and 3 on; both have robot avatars.
  StartMatch({1, 3}, {1, 2, 3, 4});
  TapDie(1);
  // Nothing is looked at: the interface's layout and idle frames may be skipped.
  scene->FindObjectOfType<engine::Canvas>()->SetEnabled(false);
  host->SetTimeJump(true);
  ASSERT_TRUE(host->RunUntil([this] { return Winners().winner->activeSelf(); }, 3 * 3600.0))
      << "the CPU match did not end";
  host->RunFrames(10);
  GameManager::instance->SaveSettings();
  const auto entries = store.Entries();
  ASSERT_FALSE(entries.empty());
  for (const auto& [key, value, type] : entries) {
    const settings::Declaration* d = settings::Find(key);
    ASSERT_NE(d, nullptr) << "\"" << key << "\" (" << type << ") is stored but not declared";
    EXPECT_EQ(type, d->TypeName()) << key;
  }
  // The first launch wrote its declared values.
  EXPECT_EQ(settings::kSeatOn.Get(1), settings::kSeatOn.FirstRun(1));
  EXPECT_EQ(settings::kSfxVolume.Get(), settings::kSfxVolume.FirstRun());
  EXPECT_EQ(settings::kFirstRun.Get(), 1);
}

}  // namespace
}  // namespace brisquel
