/*
 * Drives toggles, a slider, an input field and a scroll rectangle on the headless canvas, and
 * checks which events they fire as well as the state they end in. Changes come either from the
 * widgets' own setters or from UiInput, which acts as a player would and answers with a UiResult.
 * Listeners append to lists that are mostly compared at the end of a test, so an extra, missing or
 * misplaced event from an earlier step fails there. The last test exercises the event type alone,
 * without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiInput.h"

namespace {

using engine::GameObject;
using engine::InputField;
using engine::Slider;
using engine::Toggle;
using engine::UiInput;
using engine::UiResult;
using engine::Vec2;

struct WidgetFixture : uitest::UiFixture {
  Toggle& MakeToggle(const std::string& name, float x) {
    GameObject& o = Box(canvasObject, name, x, 0, 50, 50);
    o.AddComponent<engine::Image>();
    auto& t = o.AddComponent<Toggle>();
    // The name is captured by copy because the listener runs long after this call has returned;
    // each change logs it with + for on or - for off.
    t.onValueChanged.AddListener([this, name](bool on) { log.push_back(name + (on ? "+" : "-")); });
    return t;
  }
  std::vector<std::string> log;
};

TEST_F(WidgetFixture, ToggleFiresOnlyWhenItsValueChanges) {
  Toggle& t = MakeToggle("t", 0);
  auto& check = Box(t.gameObject(), "check", 0, 0, 50, 50).AddComponent<engine::Image>();
  t.graphic = &check;
  t.SetIsOn(true);
  t.SetIsOn(true);
  // Turns the toggle off without a log entry, yet the graphic still follows. The SetIsOn(false)
  // further down is therefore no change, and the next SetIsOn(true) logs the second "t+".
  t.SetIsOnWithoutNotify(false);
  EXPECT_FLOAT_EQ(check.rendererAlpha, 0.0f);
  t.SetIsOn(false);
  t.SetIsOn(true);
  EXPECT_FLOAT_EQ(check.rendererAlpha, 1.0f);
  EXPECT_EQ(UiInput::Tap(scene, {25, 25}).result, UiResult::Done);  // a tap flips it
  EXPECT_EQ(UiInput::SetToggle(t, false), UiResult::Done);          // already off: no tap
  t.interactable = false;
  // Asks for on because the toggle is off here; asking for off would need no tap and so could not
  // show the refusal.
  EXPECT_EQ(UiInput::SetToggle(t, true), UiResult::NotInteractable);
  EXPECT_EQ(log, (std::vector<std::string>{"t+", "t+", "t-"}));
}

TEST_F(WidgetFixture, ToggleGroupKeepsOneOnAndReportsEveryChange) {
  auto& group = canvasObject.AddComponent<engine::ToggleGroup>();
  Toggle& a = MakeToggle("a", 0);
  Toggle& b = MakeToggle("b", 100);
  a.SetGroup(&group);
  b.SetGroup(&group);
  a.SetIsOn(true);
  b.SetIsOn(true);  // turns a off first
  EXPECT_FALSE(a.isOn());
  // A tap on the only toggle that is on leaves it on and reports nothing.
  EXPECT_EQ(UiInput::SetToggle(b, false), UiResult::Unchanged);
  // Refused as well: b is the only toggle on and the group does not yet allow none, so nothing is
  // logged.
  b.SetIsOn(false);
  EXPECT_TRUE(b.isOn());
  group.allowSwitchOff = true;
  UiInput::SetToggle(b, false);
  EXPECT_FALSE(group.AnyTogglesOn());
  // A disabled group leaves its toggles independent.
  group.SetEnabled(false);
  a.SetIsOn(true);
  b.SetIsOn(true);
  EXPECT_TRUE(a.isOn());
  // Turning b on logs "a-" before "b+", while the last "a+" and "b+" have no "a-" between them
  // because the group is disabled.
  EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-", "b+", "b-", "a+", "b+"}));
}

TEST_F(WidgetFixture, SliderFiresOnlyWhenTheClampedRoundedValueChanges) {
  GameObject& track = Box(canvasObject, "rules", 100, 100, 200, 20);
  track.AddComponent<engine::Image>();
  auto& s = track.AddComponent<Slider>();
  std::vector<float> seen;
  s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  s.minValue = 1;
  s.maxValue = 3;
  s.wholeNumbers = true;
  EXPECT_FLOAT_EQ(s.value(), 1.0f);  // the initial 0 reads inside the range
  s.SetValue(1);                     // no change
  s.SetValue(2.4f);                  // rounds to 2
  s.SetValue(2.2f);                  // still 2
  s.SetValue(9);                     // clamps to 3
  // NaN is unequal even to itself, so a plain comparison with the old value would take it for a
  // change.
  s.SetValue(std::nanf(""));         // ignored
  s.SetValueWithoutNotify(1);
  EXPECT_EQ(seen, (std::vector<float>{2, 3}));
  // A tap at three quarters of the track picks the value there.
  s.wholeNumbers = false;
  s.minValue = 0;
  s.maxValue = 1;
  // Starts with both anchors at the corner, so the 0.75 read from anchorMax.x below can only come
  // from the slider.
  auto& fill = Box(s.gameObject(), "fill", 0, 0, 0, 0);
  s.fillRect = &engine::RectTransform::Of(fill);
  // The track spans x 100 to 300, so the tap lands at (250 - 100) / 200 = 0.75.
  EXPECT_EQ(UiInput::Tap(scene, {250, 110}).result, UiResult::Done);
  EXPECT_FLOAT_EQ(s.value(), 0.75f);
  EXPECT_FLOAT_EQ(s.fillRect->anchorMax.x, 0.75f);
  EXPECT_EQ(UiInput::SetSlider(s, 0.25f), UiResult::Done);
  EXPECT_EQ(seen, (std::vector<float>{2, 3, 0.75f, 0.25f}));
}

struct InputFixture : WidgetFixture {
  InputFixture() {
    GameObject& o = Box(canvasObject, "playerOneName", 0, 700, 300, 40);
    o.AddComponent<engine::Image>();
    field = &o.AddComponent<InputField>();
    label = &Box(o, "label", 0, 0, 300, 40).AddComponent<engine::Text>();
    placeholder = &Box(o, "placeholder", 0, 0, 300, 40).AddComponent<engine::Text>();
    field->textComponent = label;
    field->placeholder = placeholder;
    field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
  }
  InputField* field = nullptr;
  engine::Text* label = nullptr;
  engine::Text* placeholder = nullptr;
  std::vector<std::string> changes, ends;
};

TEST_F(InputFixture, SetTextFiresOnChangeAndLimitsCharactersNotBytes) {
  field->characterLimit = 3;
  // Four bytes in UTF-8 but three characters, so a limit counted in bytes would cut the last
  // letter in half.
  field->SetText("Zoë");
  field->SetText("Zoë");
  field->SetText("Zoë Smith");  // cut to "Zoë": no change
  EXPECT_EQ(field->text(), "Zoë");
  field->SetText("ééééé");
  EXPECT_EQ(field->text(), "ééé");  // six bytes, three characters
  EXPECT_EQ(label->text, "ééé");
  EXPECT_FALSE(placeholder->enabled());
  // Even a silent change swaps the label and the placeholder; only the event is left out.
  field->SetTextWithoutNotify("");
  EXPECT_TRUE(placeholder->enabled());
  EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "ééé"}));
  // Setting the text from code is not an edit, so no end is reported.
  EXPECT_TRUE(ends.empty());
}

TEST_F(InputFixture, TypingReplacesTheTextCharacterByCharacterThenEndsTheEdit) {
  field->SetTextWithoutNotify("Old");
  field->characterLimit = 4;
  EXPECT_EQ(UiInput::TypeText(*field, "Anaïs"), UiResult::Done);
  EXPECT_EQ(field->text(), "Anaï");
  // The empty string comes from clearing "Old" before the first character. The fifth character
  // exceeds the limit of 4 and fires nothing.
  EXPECT_EQ(changes, (std::vector<std::string>{"", "A", "An", "Ana", "Anaï"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"Anaï"}));
  EXPECT_FALSE(field->isFocused());
  field->readOnly = true;
  EXPECT_EQ(UiInput::TypeText(*field, "x"), UiResult::ReadOnly);
  // Lifted again so that the next refusal can come only from interactable.
  field->readOnly = false;
  field->interactable = false;
  EXPECT_EQ(UiInput::TypeText(*field, "x"), UiResult::NotInteractable);
  EXPECT_EQ(field->text(), "Anaï");
}

TEST_F(InputFixture, TapElsewhereOrHidingTheFieldEndsTheEditOnce) {
  UiInput::Tap(scene, {10, 710});
  ASSERT_TRUE(field->isFocused());
  field->Type("Bo");
  field->Backspace();
  UiInput::Tap(scene, {10, 710});   // on the field again: still editing
  UiInput::Tap(scene, {400, 100});  // elsewhere, on nothing
  UiInput::Tap(scene, {400, 100});
  UiInput::Tap(scene, {10, 710});
  // Type appends to the "B" kept from the first edit, unlike UiInput::TypeText, which replaces the
  // text.
  field->Type("é");
  field->gameObject().SetActive(false);
  EXPECT_EQ(changes, (std::vector<std::string>{"B", "Bo", "B", "Bé"}));
  // One end for each edit: the second tap elsewhere finds no edit to end, and hiding the field
  // ends the second one.
  EXPECT_EQ(ends, (std::vector<std::string>{"B", "Bé"}));
}

TEST_F(WidgetFixture, ScrollRectMapsNormalizedPositionsAndStaysInBounds) {
  GameObject& view = Box(canvasObject, "view", 0, 100, 480, 200);
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  // A list 600 tall, its top at the viewport's top: the start of the list.
  auto& content = Place(view, "content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 600});
  scroll.content = &content;
  scroll.horizontal = false;
  std::vector<float> seen;
  scroll.onValueChanged.AddListener([&](Vec2 p) { seen.push_back(p.y); });
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);
  scroll.SetVerticalNormalizedPosition(0.0f);  // the bottom of the list shows
  // The content overflows the view by 600 - 200 = 400, which is the whole scroll range: position 1
  // is offset 0 and position 0 is offset 400.
  EXPECT_NEAR(content.anchoredPosition.y, 400.0f, 1e-3f);
  uitest::ExpectRect(content.Rect(), 0, 100, 480, 600);
  scroll.ScrollBy({0, 1000});  // past the end: stops there
  scroll.ScrollBy({0, -100});
  // The offset is 400 - 100 = 300, so the position is 1 - 300 / 400 = 0.25. Had the scroll past
  // the end been kept, this step would start from 1400.
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.25f, 1e-5f);
  scroll.SetNormalizedPosition({0.0f, 0.25f});  // already there: no event
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen.back(), 0.25f, 1e-5f);
}

TEST(UiEvent, ListenerRemovedDuringInvokeStillRunsThisTimeOnly) {
  engine::UiEvent<int> e;
  std::vector<int> calls;
  // Captured by reference, since the first listener needs an id that exists only once the second
  // has been added.
  std::size_t second = 0;
  e.AddListener([&](int v) {
    calls.push_back(v);
    e.RemoveListener(second);
  });
  second = e.AddListener([&](int v) { calls.push_back(v * 10); });
  e.Invoke(1);
  e.Invoke(2);
  // The first Invoke gives 1 and 10 although the second listener is removed midway; the next gives
  // only 2, and removing the same id again does no harm.
  EXPECT_EQ(calls, (std::vector<int>{1, 10, 2}));
}

}  // namespace
