/*
 * Checks that captions marked with a key follow the selected language. The fixture builds marked
 * captions on the component's canvas, a test writes small tables, and UpdateUI then looks each key
 * up in the row of the language and sets the text. The last test launches the real game instead
 * and compares its registered captions with the shipped table.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/App.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationFixture.h"
#include "localization/UiText.h"
#include "localization/UiTexts.h"
#include "support/TempDir.h"

namespace brisquel::localizationtest {
namespace {

struct UiTextRegistryTest : LocalizationFixture {
  UiTextRegistryTest() {
    engine::GameObject& canvas = localization->gameObject();
    // A hidden panel's captions change too, so a panel opened later already speaks the language.
    engine::GameObject& panel = canvas.CreateChild("panel");
    panel.SetActive(false);
    play = &Caption(panel, "play", "Play", "menu.play");
    quit = &Caption(panel, "quit", "Quit", "menu.quit");
    // This key has no column in the table that WriteUi writes, unlike the two above.
    unknown = &Caption(canvas, "unknown", "Unknown", "menu.nothing");
    unmarked = &canvas.CreateChild("unmarked").AddComponent<engine::Text>();
    unmarked->text = "Unmarked";
  }

  // Sets the built caption before marking it, so a test can tell a text that was kept from one
  // that was replaced.
  static engine::Text& Caption(engine::GameObject& parent, const char* name, const char* text,
                               const char* key) {
    auto& caption = parent.CreateChild(name).AddComponent<engine::Text>();
    caption.text = text;
    return UiText::Mark(caption, key);
  }

  // Rows stand in language order from 0, so bd is 2 and br is 3. The bd row ends in a semicolon,
  // which leaves its quit cell empty.
  void WriteUi() {
    WriteTable("ui", {"code;menu.play;menu.quit", "us;Play;Quit", "uk;Play;Quit", "bd;Khelun;",
                      "br;Jogar;Sair"});
  }

  engine::Text* play = nullptr;
  engine::Text* quit = nullptr;
  engine::Text* unknown = nullptr;
  engine::Text* unmarked = nullptr;
};

TEST_F(UiTextRegistryTest, EveryRegisteredCaptionFollowsTheLanguageAndAnEmptyCellShowsEnglish) {
  WriteTables({"us", "uk", "bd", "br"});
  WriteUi();
  struct Case {
    int language;
    const char* play;
    const char* quit;
  };
  const Case cases[] = {{3, "Jogar", "Sair"},
                        {2, "Khelun", "Quit"},
                        {0, "Play", "Quit"},
                        // No row of its own: English, not the previous language's words.
                        {30, "Play", "Quit"}};
  // The first case then applies language 3 a second time, so a repeated update has to give the
  // same words.
  localization->UpdateUI(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    localization->UpdateUI(c.language);
    EXPECT_EQ(play->text, c.play);
    EXPECT_EQ(quit->text, c.quit);
    EXPECT_EQ(unknown->text, "Unknown") << "a key the table lacks keeps the built caption";
    EXPECT_EQ(unmarked->text, "Unmarked");
  }
}

TEST_F(UiTextRegistryTest, CaptionsChangeEvenWhenTheLanguagesTableIsMissing) {
  // Only the ui table is written, so the captions change while the quit question keeps the text it
  // had in the scene.
  WriteUi();
  localization->UpdateUI(3);
  EXPECT_EQ(play->text, "Jogar");
  EXPECT_EQ(Text("quitGameText"), "scene");
}

TEST_F(UiTextRegistryTest, MarkingTwiceKeepsOneKeyAndAButtonWithoutLabelIsRefused) {
  WriteUi();
  // The fixture has already marked this caption with menu.play; the new key must replace it, not
  // add a second component.
  UiText::Mark(*play, "menu.quit");
  EXPECT_EQ(play->gameObject().GetComponentsInChildren<UiText>(true).size(), 1u);
  localization->UpdateUI(3);
  EXPECT_EQ(play->text, "Sair");

  engine::GameObject& button = localization->gameObject().CreateChild("button");
  // The button has no text below it yet, so there is nothing to mark.
  EXPECT_FALSE(UiText::MarkLabel(button, "menu.play"));
  button.CreateChild("label").AddComponent<engine::Text>().text = "Play";
  EXPECT_TRUE(UiText::MarkLabel(button, "menu.play"));
  // Returns how many captions it set, using language 3 from the update above.
  EXPECT_EQ(UiText::ApplyAll(button), 1);
  EXPECT_EQ(button.Find("label")->GetComponent<engine::Text>()->text, "Jogar");
}

// Every caption the game registers names a column of the shipped table, so none silently stays
// English; the quit and leave questions are the languages table's.
TEST(UiTextSceneTest, TheGameRegistersOnlyKnownKeysAndWiresTheQuestions) {
  testsupport::TempDir dir;
  App app{{dir.path, 1, "fi_FI"}};
  app.Launch();
  engine::GameObject* canvas = app.GetScene().Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  auto marks = canvas->GetComponentsInChildren<UiText>(true);
  // Keeps the loop below from passing on an empty or nearly empty list.
  EXPECT_GE(marks.size(), 20u);
  for (UiText* mark : marks) {
    SCOPED_TRACE(mark->gameObject().name + " " + mark->key);
    // Finnish is language 9, the one the fi_FI launch has to select for the captions to match.
    auto finnish = UiTexts::Find(mark->key, 9);
    ASSERT_TRUE(finnish.has_value());
    EXPECT_EQ(mark->gameObject().GetComponent<engine::Text>()->text, *finnish);
  }
  auto* localization = canvas->GetComponent<Localization>();
  ASSERT_NE(localization->quitGameText, nullptr);
  ASSERT_NE(localization->gameLeaveText, nullptr);
  // Compares the components themselves, not their words, so a field wired to another text fails
  // even if both say the same.
  EXPECT_EQ(localization->quitGameText,
            canvas->Find("panelConfirmQuit/dialog/question")->GetComponent<engine::Text>());
  EXPECT_EQ(localization->gameLeaveText,
            canvas->Find("panelLeave/dialog/question")->GetComponent<engine::Text>());
  app.Kill();
}

}  // namespace
}  // namespace brisquel::localizationtest
