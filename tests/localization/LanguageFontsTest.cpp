#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "localization/ArabicSupport.h"
#include "localization/LocalizationFixture.h"
#include "localization/RateLocalization.h"
#include "localization/UiText.h"
#include "localization/UiTexts.h"

namespace brisquel::localizationtest {
namespace {

// The fixture's scene with font chains of its own: each chain names one face file, so a text's
// font tells which chain it was given.
struct LanguageFontsTest : LocalizationFixture {
  LanguageFontsTest() {
    for (const char* chain :
         {"bangla", "hindi", "regular", "regular-cn", "regular-hk", "regular-jp", "regular-kr"}) {
      auto fonts = dir.path / "Localization/Fonts";
      std::filesystem::create_directories(fonts);
      std::ofstream(fonts / (std::string(chain) + ".font"))
          << "Localization/Fonts/" << chain << "-face\n";
      std::ofstream(fonts / (std::string(chain) + "-face.ttf")) << "face";
    }
    std::vector<std::string> tags;
    for (int i = 0; i < 36; ++i) tags.push_back("l" + std::to_string(i));
    WriteTables(tags);
    GameManager::GAME_MODE = 1;
  }

  /// The tables of the fixture with Hebrew (15) in its own words.
  void WriteHebrewTables() {
    std::vector<std::string> languages = {"header"};
    std::vector<std::string> rules = {"header"};
    for (int i = 0; i < 36; ++i) {
      languages.push_back(LanguagesRow("l" + std::to_string(i)));
      rules.push_back(RulesRow("l" + std::to_string(i)));
    }
    languages[16] = "il;;שלום 1;;ב;ג;ד;ה;ו;;;;ז;ח;ט;;י;כ";
    rules[16] = "il;כללים:;אחד;שניים;שלושה";
    WriteTable("languages", languages);
    WriteTable("rules", rules);
  }

  /// The chain a text is set in, by the name of its face file; "none" without a font.
  static std::string Chain(const engine::Text* text) {
    if (!text->font) return "none";
    std::string face = text->font->file.stem().string();
    return face.substr(0, face.size() - 5);
  }
};

// The texts SetFont sets, rulesTypeText aside.
const char* const kFontTexts[] = {
    "gameTitleTextQuit", "gameLeaveText", "languageText",     "equipmentText", "infoText",
    "quitGameText",      "modeText",      "optionsText",      "rulesText",     "musicVolume",
    "sfxVolume",         "autoMove",      "privacyPolicyText"};

TEST_F(LanguageFontsTest, EachLanguageSetsItsFontOnTheTextsAndTheRulesHeadingKeepsItsOwn) {
  struct Case {
    int language;
    const char* chain;
  };
  const Case cases[] = {{2, "bangla"},      {12, "hindi"},      {35, "regular"},
                        {0, "regular"},     {29, "regular"},    {4, "regular-cn"},
                        {13, "regular-hk"}, {17, "regular-jp"}, {19, "regular-kr"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    localization->SetFont(c.language);
    for (auto [name, field] : Fields()) {
      bool listed = std::find_if(std::begin(kFontTexts), std::end(kFontTexts), [&](const char* n) {
                      return std::string(n) == name;
                    }) != std::end(kFontTexts);
      EXPECT_EQ(Chain(*field), listed ? c.chain : "none") << name;
    }
  }
  EXPECT_EQ(localization->bangla->path, Localization::kBanglaFontPath);
  EXPECT_EQ(localization->hindi->path, Localization::kHindiFontPath);
  EXPECT_EQ(localization->regular->path, Localization::kRegularFontPath);
}

TEST_F(LanguageFontsTest, UpdateUiSetsTheFontOfTheLanguageOnTheTextsAndTheCaptions) {
  std::vector<std::string> ui = {"code;menu.play"};
  for (int i = 0; i < 36; ++i) ui.push_back("l" + std::to_string(i) + ";play " + std::to_string(i));
  ui[30] = "sa;العب";
  WriteTable("ui", ui);
  engine::GameObject& caption = localization->gameObject().CreateChild("caption");
  UiText::Mark(caption.AddComponent<engine::Text>(), "menu.play");
  localization->UpdateUI(2);
  EXPECT_EQ(Chain(localization->optionsText), "bangla");
  EXPECT_EQ(Chain(caption.GetComponent<engine::Text>()), "bangla");
  localization->UpdateUI(17);
  EXPECT_EQ(Chain(localization->optionsText), "regular-jp");
  EXPECT_EQ(Chain(caption.GetComponent<engine::Text>()), "regular-jp");
  // The font survives the release of unused resources that ends every language change.
  EXPECT_TRUE(engine::Resources::IsLoaded("Localization/Fonts/regular-jp"));

  // A caption reads right to left in Arabic, in reading order: the renderer turns it.
  localization->UpdateUI(29);
  const engine::Text& shown = *caption.GetComponent<engine::Text>();
  EXPECT_EQ(shown.text, "العب");
  EXPECT_TRUE(shown.rtl);
  EXPECT_FALSE(shown.displayOrder);
  EXPECT_EQ(Chain(&shown), "regular");
  // A panel that fills its own texts by key gets the same.
  engine::Text own;
  Localization::selectedLanguage = 12;
  ASSERT_TRUE(UiTexts::Apply(own, "menu.play"));
  EXPECT_EQ(own.text, "play 12");
  EXPECT_EQ(Chain(&own), "hindi");
  EXPECT_FALSE(own.rtl);
}

TEST_F(LanguageFontsTest, RightToLeftLanguagesShowTheShapedTextsInDisplayOrder) {
  WriteHebrewTables();
  localization->UpdateUI(15);
  EXPECT_EQ(Text("languageText"), ArabicSupport::Fix("שלום 1", true));
  EXPECT_EQ(Text("languageText").rfind("1 ", 0), 0u) << "the number stands at the left";
  for (engine::Text* text :
       {localization->languageText, localization->equipmentText, localization->infoText,
        localization->quitGameText, localization->modeText, localization->optionsText,
        localization->musicVolume, localization->sfxVolume, localization->autoMove,
        localization->gameLeaveText, localization->privacyPolicyText}) {
    EXPECT_TRUE(text->displayOrder) << text->gameObject().name;
    EXPECT_TRUE(text->rtl) << text->gameObject().name;
  }
  // The rules are not shaped; the renderer puts them in order, right to left.
  EXPECT_EQ(Text("rulesText"), "אחד");
  EXPECT_EQ(Text("rulesTypeText"), "כללים");
  EXPECT_FALSE(localization->rulesText->displayOrder);
  EXPECT_TRUE(localization->rulesText->rtl);
  EXPECT_FALSE(localization->gameTitleTextQuit->displayOrder);

  // Back to a left-to-right language: read in order again.
  localization->UpdateUI(0);
  EXPECT_EQ(Text("languageText"), "l0-language");
  EXPECT_FALSE(localization->languageText->displayOrder);
  EXPECT_FALSE(localization->languageText->rtl);
  EXPECT_FALSE(localization->rulesText->rtl);
}

TEST_F(LanguageFontsTest, AShapedTextKeptByAMissingRowIsNotTurnedRoundAgain) {
  WriteHebrewTables();
  localization->UpdateUI(15);
  std::string shaped = Text("languageText");
  // Arabic (29) has no row now: the Hebrew texts stay, drawn as they were.
  WriteTable("languages", {"header"});
  localization->UpdateUI(29);
  EXPECT_EQ(Text("languageText"), shaped);
  EXPECT_TRUE(localization->languageText->displayOrder);
}

TEST_F(LanguageFontsTest, TheRatePromptIsShapedAndSetInTheLanguagesFont) {
  engine::GameObject& panel = scene.CreateObject("panelRateStart");
  panel.SetActive(false);
  auto& rate = panel.AddComponent<RateLocalization>();
  rate.title = &panel.CreateChild("title").AddComponent<engine::Text>();
  rate.message = &panel.CreateChild("message").AddComponent<engine::Text>();
  std::vector<std::string> messages(36, "xx:message");
  std::vector<std::string> titles(36, "xx:title");
  messages[29] = "sa:مرحبا 5#شكرا";
  titles[29] = "sa:قيّم";
  messages[12] = "hi:संदेश";
  WriteTable("rate", messages);
  WriteTable("rateus", titles);

  Localization::selectedLanguage = 29;
  rate.OnEnable();
  EXPECT_EQ(rate.message->text, ArabicSupport::Fix("مرحبا 5\r\nشكرا", true));
  EXPECT_EQ(rate.title->text, ArabicSupport::Fix("قيّم", true));
  EXPECT_TRUE(rate.message->displayOrder);
  EXPECT_TRUE(rate.title->rtl);
  EXPECT_EQ(Chain(rate.message), "regular");

  Localization::selectedLanguage = 12;
  rate.OnEnable();
  EXPECT_EQ(rate.message->text, "संदेश");
  EXPECT_FALSE(rate.message->displayOrder);
  EXPECT_FALSE(rate.message->rtl);
  EXPECT_EQ(Chain(rate.message), "hindi");
}

}  // namespace
}  // namespace brisquel::localizationtest
