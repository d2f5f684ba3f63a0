/*
 * Covers two other readers of text tables. The rate prompt takes row n for language n, without a
 * header, drops the code prefix and keeps its tables in statics. UiTexts finds a column by its key
 * in the header row and falls back to language 0 when a cell or row is missing. Both leave the
 * shown text alone when they find nothing.
 */
#include <string>

#include "engine/ui/Text.h"
#include "localization/LocalizationFixture.h"
#include "localization/RateLocalization.h"
#include "localization/UiTexts.h"

namespace brisquel::localizationtest {
namespace {

// The rate prompt on the fixture's scene, showing its own texts until it is filled.
struct RateLocalizationTest : LocalizationFixture {
  // The base fixture has already reset the rate statics and begun the scene. The panel is
  // inactive, so the tests call OnEnable themselves.
  RateLocalizationTest() {
    engine::GameObject& panel = scene.CreateObject("panelRateStart");
    panel.SetActive(false);
    rate = &panel.AddComponent<RateLocalization>();
    rate->title = &panel.CreateChild("title").AddComponent<engine::Text>();
    rate->message = &panel.CreateChild("message").AddComponent<engine::Text>();
    rate->title->text = "scene title";
    rate->message->text = "scene message";
  }
  RateLocalization* rate = nullptr;
};

// For "us:Enjoying it?#Rate us!#Thanks" the prefix "us:" goes and each # becomes CR LF. The title
// loses only its prefix, so "#1" survives.
TEST_F(RateLocalizationTest, TheMessageBreaksAtEveryHashAndTheTitleKeepsIt) {
  WriteTable("rate", {"us:Enjoying it?#Rate us!#Thanks", "uk:Fine#Thanks"});
  WriteTable("rateus", {"us:Rate #1 game", "uk:Rate us"});
  Localization::selectedLanguage = 0;
  rate->OnEnable();
  EXPECT_EQ(rate->message->text, "Enjoying it?\r\nRate us!\r\nThanks");
  EXPECT_EQ(rate->title->text, "Rate #1 game");
  Localization::selectedLanguage = 1;
  rate->OnEnable();
  EXPECT_EQ(rate->message->text, "Fine\r\nThanks");
  EXPECT_EQ(rate->title->text, "Rate us");
}

// WriteTable also clears the resource cache, so the old texts can only come from the statics of
// RateLocalization.
TEST_F(RateLocalizationTest, TheTablesAreReadOnceAndKeptForTheProcess) {
  WriteTable("rate", {"us:first"});
  WriteTable("rateus", {"us:First"});
  rate->OnEnable();
  WriteTable("rate", {"us:second"});
  WriteTable("rateus", {"us:Second"});
  rate->OnEnable();
  EXPECT_EQ(rate->message->text, "first");
  EXPECT_EQ(rate->title->text, "First");
}

// The title table is present in every case, yet the title stays as it was: a message that cannot
// be filled stops the title too. The row "uk" has two characters, fewer than the three of a
// prefix.
TEST_F(RateLocalizationTest, AMissingTableOrRowKeepsThePanelsTexts) {
  struct Case {
    const char* what;
    int language;
    bool messages;
    const char* message;
    const char* title;
  };
  const Case cases[] = {
      {"no message table: nothing is filled", 0, false, "scene message", "scene title"},
      {"a language without a row", 2, true, "scene message", "scene title"},
      {"a negative index", -1, true, "scene message", "scene title"},
      {"a row shorter than its prefix", 1, true, "scene message", "scene title"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir.path / "Localization");
    if (c.messages) WriteTable("rate", {"us:hello", "uk"});
    WriteTable("rateus", {"us:Hello", "uk:Hi"});
    // Without this, a table kept from an earlier case would be used instead of the one just
    // written.
    RateLocalization::ResetStatics();
    rate->message->text = "scene message";
    rate->title->text = "scene title";
    Localization::selectedLanguage = c.language;
    rate->OnEnable();
    EXPECT_EQ(rate->message->text, c.message);
    EXPECT_EQ(rate->title->text, c.title);
  }
}

// Only a successful read is kept; a missing table is looked for again at the next OnEnable.
TEST_F(RateLocalizationTest, AMessageTableThatAppearsLaterIsStillRead) {
  rate->OnEnable();
  EXPECT_EQ(rate->message->text, "scene message");
  WriteTable("rate", {"us:late"});
  WriteTable("rateus", {"us:Late"});
  rate->OnEnable();
  EXPECT_EQ(rate->message->text, "late");
  EXPECT_EQ(rate->title->text, "Late");
}

// The bd row leaves its last two cells empty, which gives the fallback test an empty cell.
struct UiTextsTest : LocalizationFixture {
  UiTextsTest() {
    WriteTable("ui", {"code;menu.play;rules.body;shop.use", "us;Play;First#Second;Use",
                      "uk;Play;Rules;Use", "bd;Spielen;;"});
  }
};

TEST_F(UiTextsTest, TextsAreFoundByKeyForTheCurrentLanguage) {
  Localization::selectedLanguage = 2;
  EXPECT_EQ(UiTexts::Get("menu.play"), "Spielen");
  EXPECT_EQ(UiTexts::Find("rules.body", 1), "Rules");
  // The break is a single line feed here, unlike the CR LF of the rate message.
  EXPECT_EQ(UiTexts::Find("rules.body", 0), "First\nSecond") << "# is a line break";
}

TEST_F(UiTextsTest, AnEmptyCellOrAMissingRowFallsBackToLanguageZero) {
  EXPECT_EQ(UiTexts::Find("shop.use", 2), "Use") << "empty cell";
  EXPECT_EQ(UiTexts::Find("menu.play", 20), "Play") << "no row";
  EXPECT_EQ(UiTexts::Find("menu.play", -1), "Play") << "negative index";
}

TEST_F(UiTextsTest, AnUnknownKeyOrAMissingTableFindsNothingAndKeepsTheText) {
  EXPECT_EQ(UiTexts::Find("menu.unknown", 0), std::nullopt);
  EXPECT_EQ(UiTexts::Find("code", 0), std::nullopt) << "the code column is not a text";
  EXPECT_EQ(UiTexts::Find("", 0), std::nullopt);
  engine::Text& label = *localization->infoText;
  // Apply reports whether a text was found and writes to the label only then, using the current
  // language.
  EXPECT_FALSE(UiTexts::Apply(label, "menu.unknown"));
  EXPECT_EQ(label.text, "scene");
  EXPECT_TRUE(UiTexts::Apply(label, "menu.play"));
  EXPECT_EQ(label.text, "Play");

  std::filesystem::remove(dir.path / "Localization/Language/ui.txt");
  // Once the cache is cleared the lookup fails, so UiTexts keeps no table for the process as the
  // rate prompt does. Find then returns no value, while Get turns that into an empty string.
  engine::Resources::Clear();
  EXPECT_EQ(UiTexts::Find("menu.play", 0), std::nullopt);
  EXPECT_EQ(UiTexts::Get("menu.play"), "");
}

}  // namespace
}  // namespace brisquel::localizationtest
