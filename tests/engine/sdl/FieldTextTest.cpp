// What a text field shows in the window: its texts inside its box, and the caret while editing.
#include "SdlFixture.h"
#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace {

// Canvas units: the field's box.
constexpr float kX = 100, kY = 500, kW = 200, kH = 40;

struct FieldTextTest : sdltest::SdlFixture {
  FieldTextTest() {
    engine::GameObject& o = Box(canvasObject, "nameField", kX, kY, kW, kH);
    field = &o.AddComponent<engine::InputField>();
    label = &AddText(o, "text", {1, 1, 1, 1});
    hint = &AddText(o, "placeholder", {0.5f, 0.5f, 0.5f, 1});
    hint->text = "Player One";
    field->textComponent = label;
    field->placeholder = hint;
    Open(480, 800);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.Frame(1.0f / 60.0f);
  }
  engine::Text& AddText(engine::GameObject& parent, const std::string& name, engine::Color c) {
    auto& t = Box(parent, name, 0, 0, kW, kH).AddComponent<engine::Text>();
    t.fontSize = 24;
    t.alignment = engine::Text::Alignment::MiddleCenter;
    t.color = c;
    return t;
  }
  /// Lit pixels in a canvas rectangle of the picture.
  static int Lit(const engine::sdl::Picture& p, float x0, float y0, float x1, float y1) {
    int n = 0;
    for (int y = static_cast<int>(800 - y1); y < static_cast<int>(800 - y0); ++y) {
      for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) n += p.At(x, y) != 0;
    }
    return n;
  }
  static int LitOutsideBox(const engine::sdl::Picture& p) {
    return Lit(p, 0, 0, 480, 800) - Lit(p, kX, kY, kX + kW, kY + kH);
  }
  engine::Loop loop{scene};
  engine::InputField* field = nullptr;
  engine::Text* label = nullptr;
  engine::Text* hint = nullptr;
};

TEST_F(FieldTextTest, ALongNameShrinksIntoTheBoxAndNeverRunsOutOfIt) {
  field->SetText("Wolfgang Amadeus Mozart");
  auto p = Shot();
  EXPECT_GT(Lit(p, kX, kY, kX + kW, kY + kH), 300);
  EXPECT_EQ(LitOutsideBox(p), 0);
  // Shrunk, not cut: no ink in the box's outermost columns.
  EXPECT_EQ(Lit(p, kX, kY, kX + 2, kY + kH) + Lit(p, kX + kW - 2, kY, kX + kW, kY + kH), 0);

  // Longer than even half the size takes: cut at the box, and the end shows.
  field->SetText(std::string(60, 'W'));
  p = Shot();
  EXPECT_EQ(LitOutsideBox(p), 0);
  EXPECT_GT(Lit(p, kX + kW - 20, kY, kX + kW, kY + kH), 20);
}

TEST_F(FieldTextTest, TheCaretBlinksAfterTheTextOnlyWhileEditing) {
  field->SetText("Ann");
  auto ink = [this] { return Lit(Shot(), kX + kW / 2, kY, kX + kW, kY + kH); };
  int plain = ink();
  field->ActivateInputField();
  ASSERT_TRUE(field->caretVisible());
  int withCaret = ink();
  // A bar a line high, two units wide, right of the centred name.
  EXPECT_GT(withCaret - plain, 30);
  Frames(36);  // 0.6 s: the caret's hidden half
  ASSERT_FALSE(field->caretVisible());
  EXPECT_EQ(ink(), plain);
  field->DeactivateInputField();
  EXPECT_EQ(ink(), plain);
}

TEST_F(FieldTextTest, WithNothingTypedTheCaretStandsBeforeThePlaceholder) {
  auto leftHalf = [this] { return Lit(Shot(), kX, kY, kX + kW / 2, kY + kH); };
  int plain = leftHalf();
  field->ActivateInputField();
  auto p = Shot();
  EXPECT_GT(Lit(p, kX, kY, kX + kW / 2, kY + kH) - plain, 30);
  // In the text's colour (white), not the placeholder's grey.
  int white = 0;
  for (int y = static_cast<int>(800 - kY - kH); y < static_cast<int>(800 - kY); ++y) {
    for (int x = static_cast<int>(kX); x < static_cast<int>(kX + kW); ++x) {
      white += p.At(x, y) == 0xFFFFFFu;
    }
  }
  EXPECT_GT(white, 30);
}

}  // namespace
