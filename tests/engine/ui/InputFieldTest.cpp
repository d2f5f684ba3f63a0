// A text field's caret, its texts kept inside its box, and the focus that typing goes to.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiFixture.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

namespace {

using engine::InputField;
using engine::UiInput;

struct InputFieldTest : uitest::UiFixture {
  InputFieldTest() {
    engine::GameObject& o = Box(canvasObject, "playerOneName", 100, 600, 250, 50);
    o.AddComponent<engine::Image>();
    field = &o.AddComponent<InputField>();
    label = &Box(o, "text", 0, 0, 250, 50).AddComponent<engine::Text>();
    label->fontSize = 22;
    hint = &Box(o, "placeholder", 0, 0, 250, 50).AddComponent<engine::Text>();
    hint->fontSize = 22;
    hint->text = "Player One";
    field->textComponent = label;
    field->placeholder = hint;
    // The frame comes after both texts are attached, so the tests start from a field that has been
    // through an update.
    host.RunFrames(1);
  }
  /// The caret's state after each of `frames` frames, as a string of 1 and 0.
  std::string Blinks(int frames) {
    std::string seen;
    for (int i = 0; i < frames; ++i) {
      // The caret is read after each frame, so the first character already stands for one frame of
      // elapsed time.
      host.RunFrames(1);
      seen += field->caretVisible() ? '1' : '0';
    }
    return seen;
  }
  InputField* field = nullptr;
  engine::Text* label = nullptr;
  engine::Text* hint = nullptr;
};

TEST_F(InputFieldTest, BothTextsAreOneLineThatShrinksToTheBox) {
  for (engine::Text* t : {label, hint}) {
    EXPECT_FALSE(t->wrap);
    EXPECT_TRUE(t->bestFit);
    EXPECT_EQ(t->bestFitMaxSize, 22);
    // The least size is half of the font size of 22 that the fixture gives both texts.
    EXPECT_EQ(t->bestFitMinSize, 11);
  }
}

TEST_F(InputFieldTest, TheCaretBlinksWhileEditingAndShowsAtOnceOnEachKeystroke) {
  EXPECT_FALSE(field->caretVisible());
  EXPECT_EQ(UiInput::Tap(scene, {110, 620}).result, engine::UiResult::Done);
  ASSERT_TRUE(field->isFocused());
  // Half a second shown, half a second hidden, at 60 frames a second.
  EXPECT_EQ(Blinks(60), std::string(29, '1') + std::string(30, '0') + "1");
  // This goes on from frame 60 and stops just as the caret goes dark, so that the keystroke below
  // has a hidden caret to bring back.
  EXPECT_EQ(Blinks(30), std::string(29, '1') + "0");
  field->Type("A");
  EXPECT_TRUE(field->caretVisible()) << "shown the moment a key is typed";
  // Typing starts the blink anew: the caret then stays on for 29 frames more.
  EXPECT_EQ(Blinks(29), std::string(29, '1'));
  field->Backspace();
  EXPECT_TRUE(field->caretVisible());
  // The point lies outside the field, on bare canvas, and tapping there takes the focus away.
  UiInput::Tap(scene, {400, 100});
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(field->caretVisible());
  EXPECT_EQ(Blinks(60), std::string(60, '0'));
}

TEST_F(InputFieldTest, NoCaretWhereNothingCanBeTyped) {
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  for (const Case& c : {Case{"read-only", [this] { field->readOnly = true; }},
                        Case{"not interactable", [this] { field->interactable = false; }}}) {
    // Both flags are reset first, so that each case tests its own reason alone.
    field->readOnly = false;
    field->interactable = true;
    c.make();
    field->ActivateInputField();
    EXPECT_FALSE(field->caretVisible()) << c.what;
    field->DeactivateInputField();
  }
}

TEST_F(InputFieldTest, TheFocusedFieldIsFoundAndEachTextKnowsItsField) {
  EXPECT_EQ(InputField::FocusedIn(scene), nullptr);
  field->ActivateInputField();
  EXPECT_EQ(InputField::FocusedIn(scene), field);
  // The way back from a text to its field works for the typed text and the placeholder alike; a
  // text that no field uses gives null.
  EXPECT_EQ(InputField::Showing(*label), field);
  EXPECT_EQ(InputField::Showing(*hint), field);
  auto& other = Box(canvasObject, "title", 0, 0, 100, 20).AddComponent<engine::Text>();
  EXPECT_EQ(InputField::Showing(other), nullptr);
  field->gameObject().SetActive(false);
  EXPECT_EQ(InputField::FocusedIn(scene), nullptr) << "a hidden field loses the focus";
}

}  // namespace
