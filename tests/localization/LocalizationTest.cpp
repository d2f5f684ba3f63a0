/*
 * Drives the language component with small semicolon-separated tables and checks what one language
 * change leaves behind: texts, stored setting, log line and analytics event. Language n reads row
 * n + 1, since row 0 is the header. The rules row is applied before the language texts, and the
 * first missing row or column ends the filling, while storing, logging and reporting still happen.
 * Tables must be written before UpdateUI or Start is called. GAME_MODE, selectedLanguage and the
 * logged events are static, so they outlive a single call.
 */
#include <string>
#include <vector>

#include "localization/LocalizationFixture.h"

namespace brisquel::localizationtest {
namespace {

using engine::LogCapture;

// Matches on the wording of the log message, so a change to that wording must be made here too, or
// Lines() stops filtering.
bool IsMissingAsset(const std::string& line) {
  return line.find(" is missing from the game's assets") != std::string::npos;
}

// The log, but for the lines about assets the fixture's small asset folder does not have.
std::vector<std::string> Lines(const LogCapture& log) {
  std::vector<std::string> lines;
  for (auto& line : log.All())
    if (!IsMissingAsset(line.text)) lines.push_back(line.text);
  return lines;
}

// The texts the languages table fills, in its column order.
const std::vector<std::pair<const char*, const char*>> kColumnTexts = {
    {"languageText", "-language"}, {"equipmentText", "-equipment"}, {"infoText", "-info"},
    {"quitGameText", "-quit"},     {"modeText", "-mode"},           {"optionsText", "-options"},
    {"musicVolume", "-music"},     {"sfxVolume", "-sfx"},           {"autoMove", "-auto"},
    {"gameLeaveText", "-leave"}};

// Index 3 picks the fourth tag, br. GAME_MODE 2 picks the second description, which sits in column
// 3 of the rules row because the tag and the heading come first.
TEST_F(LocalizationFixture, ALanguageFillsEveryTextFromItsRowsAndIsStoredLoggedAndReported) {
  WriteTables({"us", "uk", "bd", "br"});
  GameManager::GAME_MODE = 2;
  LogCapture log;
  localization->UpdateUI(3);

  for (auto [field, suffix] : kColumnTexts) EXPECT_EQ(Text(field), std::string("br") + suffix);
  EXPECT_EQ(Text("privacyPolicyText"), "BR-PRIVACY");
  EXPECT_EQ(Text("rulesTypeText"), "br-heading") << "the heading loses its last character";
  EXPECT_EQ(Text("rulesText"), "br-two");
  EXPECT_EQ(Text("gameTitleTextQuit"), "scene") << "the quit title gets a font, never a text";
  // The stored parts are the whole row as split, tag included, and the heading keeps the colon
  // that the shown text drops.
  EXPECT_EQ(Localization::rulesTextParts,
            (std::vector<std::string>{"br", "br-heading:", "br-one", "br-two", "br-three"}));
  EXPECT_EQ(Localization::selectedLanguage, 3);
  EXPECT_EQ(store.GetInt("SelectedLanguage"), 3);
  EXPECT_EQ(Lines(log), std::vector<std::string>{"SELECTED LANGUAGE: 3"});
  EXPECT_EQ(RemoteServicesManager::LoggedEvents(),
            std::vector<std::string>{"SELECTED_LANGUAGE_br"});
}

// Each row has 17 separators after its tag, so the policy lands in column 17 and the columns
// between are empty. Capitals must work beyond ASCII (ä becomes Ä), and a script without case must
// come through unchanged.
TEST_F(LocalizationFixture, ThePrivacyPolicyIsShownInCapitalsInEveryScript) {
  WriteTable("languages", {"header", "us;;;;;;;;;;;;;;;;;Tietosuojakäytäntö",
                           "uk;;;;;;;;;;;;;;;;;Політика", "bd;;;;;;;;;;;;;;;;;隐私政策"});
  WriteTable("rules", {"header", "us;R:;1;2;3", "uk;R:;1;2;3", "bd;R:;1;2;3"});
  const char* expected[] = {"TIETOSUOJAKÄYTÄNTÖ", "ПОЛІТИКА", "隐私政策"};
  for (int language = 0; language < 3; ++language) {
    localization->UpdateUI(language);
    EXPECT_EQ(Text("privacyPolicyText"), expected[language]) << language;
  }
}

// A missing table, row or column leaves every text unchanged from that point on; the language
// is still stored, logged and reported, and a missing table is named once.
struct QuietCase {
  const char* what;
  bool languagesTable;
  bool rulesTable;
  int language;
  // The code expected at the end of the event name. Indexes 36 and -1 both expect uk, although the
  // stored and logged number stays as given.
  const char* code;
};

// Both tables hold only us and uk, so language 2 would need row 3, which does not exist. Index -1
// would compute row 0, and its header would put the word "languageText" on screen.
TEST_F(LocalizationFixture, AMissingTableOrRowChangesNoTextButTheLanguageIsStillApplied) {
  const QuietCase cases[] = {
      {"no tables at all", false, false, 3, "br"},
      {"no languages table", false, true, 1, "uk"},
      {"no rules table", true, false, 1, "uk"},
      {"a language past the tables' rows", true, true, 2, "bd"},
      {"the first flag past the 36 languages", true, true, 36, "uk"},
      {"a negative index, which must not show the header row", true, true, -1, "uk"},
  };
  // Collected over all the cases, not per case, because the final check is that each missing table
  // is named once in the whole run.
  std::vector<std::string> missing;
  for (const QuietCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir.path / "Localization");
    WriteTables({"us", "uk"});
    if (!c.languagesTable)
      std::filesystem::remove(dir.path / "Localization/Language/languages.txt");
    if (!c.rulesTable) std::filesystem::remove(dir.path / "Localization/Language/rules.txt");
    engine::Resources::Clear();
    // Events pile up in a static list; without this reset, the comparison with a single event
    // would fail from the second case on.
    RemoteServicesManager::ResetStatics();
    for (auto [name, text] : Fields()) (*text)->text = "scene";

    LogCapture log;
    localization->UpdateUI(c.language);
    for (auto [name, text] : Fields()) EXPECT_EQ((*text)->text, "scene") << name;
    EXPECT_EQ(store.GetInt("SelectedLanguage"), c.language);
    EXPECT_EQ(Lines(log),
              std::vector<std::string>{"SELECTED LANGUAGE: " + std::to_string(c.language)})
        << "a missing table changes nothing else";
    // Font messages are dropped as well, because the fixture's folder has no fonts and only the
    // tables matter here.
    for (auto& line : log.All())
      if (IsMissingAsset(line.text) && line.text.find("/Fonts/") == std::string::npos)
        missing.push_back(line.text);
    EXPECT_EQ(RemoteServicesManager::LoggedEvents(),
              std::vector<std::string>{std::string("SELECTED_LANGUAGE_") + c.code});
  }
  EXPECT_EQ(missing, (std::vector<std::string>{
                         "The text Localization/Language/languages is missing from the game's "
                         "assets and is left out",
                         "The text Localization/Language/rules is missing from the game's assets "
                         "and is left out"}));
}

// The row ends with column 11 and the music text needs column 12, so filling stops there.
// Everything filled earlier stays, including the rules, which come first.
TEST_F(LocalizationFixture, AShortLanguagesRowFillsTheTextsBeforeTheMissingColumn) {
  WriteTable("languages", {"header", "us;name;lang;;equip;info;quit;mode;options;;;"});
  WriteTable("rules", {"header", RulesRow("us")});
  localization->UpdateUI(0);
  EXPECT_EQ(Text("languageText"), "lang");
  EXPECT_EQ(Text("optionsText"), "options");
  EXPECT_EQ(Text("rulesText"), "us-one");
  for (const char* later :
       {"musicVolume", "sfxVolume", "autoMove", "gameLeaveText", "privacyPolicyText"}) {
    EXPECT_EQ(Text(later), "scene") << later;
  }
}

// The description is column GAME_MODE + 1 of the rules row. Mode 3 needs column 4, but the row
// ends at column 3, so the heading is already set when filling stops and the language texts are
// never reached. Modes 0 and 4 choose no description and leave the heading alone too, yet the
// language texts still fill.
TEST_F(LocalizationFixture, TheRuleSetChoosesTheDescriptionAndAShortRulesRowStopsTheRest) {
  struct Case {
    int gameMode;
    const char* heading;
    const char* description;
    bool languageTextsFilled;
  };
  // The rules row has the heading and two descriptions only.
  const Case cases[] = {
      {1, "Head", "one", true},    {2, "Head", "two", true},    {3, "Head", "scene", false},
      {0, "scene", "scene", true}, {4, "scene", "scene", true},
  };
  WriteTable("languages", {"header", LanguagesRow("us")});
  WriteTable("rules", {"header", "us;Head:;one;two"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameMode);
    for (auto [name, text] : Fields()) (*text)->text = "scene";
    GameManager::GAME_MODE = c.gameMode;
    localization->UpdateUI(0);
    EXPECT_EQ(Text("rulesTypeText"), c.heading);
    EXPECT_EQ(Text("rulesText"), c.description);
    EXPECT_EQ(Text("languageText"), c.languageTextsFilled ? "us-language" : "scene");
  }
}

// Dropping the last character of ":" leaves an empty text, which is valid. An empty heading has no
// character to drop, so it stops the filling before the description and the language texts.
TEST_F(LocalizationFixture, AOneCharacterHeadingShowsEmptyAndAnEmptyOneEndsTheRules) {
  WriteTable("languages", {"header", LanguagesRow("us"), LanguagesRow("uk")});
  WriteTable("rules", {"header", "us;:;one;two;three", "uk;;one;two;three"});
  localization->UpdateUI(0);
  EXPECT_EQ(Text("rulesTypeText"), "");
  EXPECT_EQ(Text("rulesText"), "one");

  for (auto [name, text] : Fields()) (*text)->text = "scene";
  localization->UpdateUI(1);
  EXPECT_EQ(Text("rulesTypeText"), "scene");
  EXPECT_EQ(Text("rulesText"), "scene");
  EXPECT_EQ(Text("languageText"), "scene");
}

TEST_F(LocalizationFixture, TheRulesPartsStayWhenTheNextLanguageHasNoRulesRow) {
  WriteTable("languages", {"header", LanguagesRow("us"), LanguagesRow("uk")});
  WriteTable("rules", {"header", RulesRow("us")});
  localization->UpdateUI(0);
  // auto makes a copy here, so the later comparison is against the old contents and not the static
  // vector itself.
  auto before = Localization::rulesTextParts;
  localization->UpdateUI(1);
  EXPECT_EQ(Localization::rulesTextParts, before);
  EXPECT_EQ(Text("languageText"), "us-language") << "the block ended before the language texts";
}

TEST_F(LocalizationFixture, TablesWithLineFeedsStillFillTheTextsTheyHold) {
  // With CR LF line ends every row after the first starts with a line feed, which falls into
  // column 0 and is never shown.
  WriteTable("languages", {"header", LanguagesRow("us"), LanguagesRow("uk")}, "\r\n");
  WriteTable("rules", {"header", RulesRow("us"), RulesRow("uk")}, "\r\n");
  localization->UpdateUI(1);
  EXPECT_EQ(Text("languageText"), "uk-language");
  // Privacy is the last column, so this also shows that rows are cut at the CR and no line end
  // sticks to the final text.
  EXPECT_EQ(Text("privacyPolicyText"), "UK-PRIVACY");
  EXPECT_EQ(Text("rulesText"), "uk-one");
}

TEST_F(LocalizationFixture, StartAppliesTheStoredLanguage) {
  WriteTables({"us", "uk", "bd"});
  store.SetInt("SelectedLanguage", 2);
  LogCapture log;
  localization->Start();
  EXPECT_EQ(Localization::selectedLanguage, 2);
  EXPECT_EQ(Text("languageText"), "bd-language");
  EXPECT_TRUE(log.Contains("SELECTED LANGUAGE: 2"));
}

// The service is cleared first because it is reached through the instance; the second call then
// covers a missing central object.
TEST_F(LocalizationFixture, WithoutRemoteServicesNoEventIsLogged) {
  WriteTables({"us"});
  GameManager::instance->remoteServicesManager = nullptr;
  localization->UpdateUI(0);
  EXPECT_TRUE(RemoteServicesManager::LoggedEvents().empty());
  GameManager::instance = nullptr;
  localization->UpdateUI(0);
  EXPECT_TRUE(RemoteServicesManager::LoggedEvents().empty());
}

// The handle returned for "spare" is a temporary that dies with the assertion, and the languages
// handle is reset, so before UpdateUI the test holds neither. Only the table that the component
// itself loads may remain.
TEST_F(LocalizationFixture, TheLanguageChangeReleasesTheResourcesNobodyHolds) {
  WriteTables({"us"});
  auto unused = engine::Resources::LoadText("Localization/Language/languages");
  std::ofstream(dir.path / "spare.txt") << "x";
  ASSERT_TRUE(engine::Resources::LoadText("spare"));
  unused.reset();
  localization->UpdateUI(0);
  EXPECT_FALSE(engine::Resources::IsLoaded("spare"));
  EXPECT_TRUE(engine::Resources::IsLoaded("Localization/Language/languages"))
      << "the component keeps its tables until the next change";
}

}  // namespace
}  // namespace brisquel::localizationtest
