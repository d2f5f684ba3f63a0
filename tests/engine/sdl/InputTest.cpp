/*
 * Feeds made-up SDL events into SDL's own queue, runs a frame and looks at what arrived in the
 * scene, so the whole path from event to control is covered. A test opens its window first, pushes
 * events, then calls Frame, which is when they are handled. Event positions count down from the
 * window's top while canvas positions count up from the bottom. In a 480 x 800 window one pixel is
 * one unit, so canvas y is 800 less the window's y.
 */
#include <SDL.h>

#include <optional>

#include "SdlFixture.h"
#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/sdl/SdlInput.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace {

using engine::Vec2;

// A control that remembers where each tap reached it, in canvas units.
struct Recorder : engine::Selectable {
  std::vector<Vec2> taps;
  void OnPointerClick(Vec2 p) override { taps.push_back(p); }
};

struct PauseProbe : engine::Component {
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

struct InputTest : sdltest::SdlFixture {
  Recorder& Target(engine::GameObject& parent, const char* name, float x, float y, float w,
                   float h) {
    Solid(parent, name, x, y, w, h, {1, 1, 1, 1});
    // Solid makes the named child with its picture; the recorder goes on that same object, so the
    // area that is drawn is the area that takes taps.
    return parent.Find(name)->AddComponent<Recorder>();
  }
  void Frame() {
    // Built on the first call because the host exists only after Open; a Frame before that would
    // give the loop a null host.
    if (!loop) loop.emplace(scene, host.get());
    loop->Frame(1.0f / 60.0f);
  }
  // SDL copies the event into its queue, so callers may change or push the same one again. A
  // result of 1 means queued; 0 would mean filtered out.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // The last argument names the mouse. Tests pass SDL_TOUCH_MOUSEID for mouse events that stand
  // for a finger.
  static void Button(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  static void Click(int x, int y) {
    Button(SDL_MOUSEBUTTONDOWN, x, y);
    Button(SDL_MOUSEBUTTONUP, x, y);
  }
  static void Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // The left button is marked as held, which makes the motion a drag rather than a hover.
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
  }
  static void KeyEvent(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    Push(e);
  }
  static void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    Push(e);
  }

  // As a member of the derived fixture it is destroyed before the base's host and scene, which it
  // refers to.
  std::optional<engine::Loop> loop;
};

TEST_F(InputTest, ClicksReachTheCanvasThroughTheLetterbox) {
  Open(1080, 1920);
  Recorder& all = Target(canvasObject, "all", 0, 0, 480, 800);
  struct Case {
    int x, y;
    std::optional<Vec2> canvas;
  };
  // 2.25 pixels a canvas unit, 60-pixel bars above and below; pixel centres are half a pixel in.
  for (const Case& c : {Case{540, 960, Vec2{240.22f, 399.78f}}, Case{0, 60, Vec2{0.22f, 799.78f}},
                        Case{1079, 1859, Vec2{479.78f, 0.22f}}, Case{202, 397, Vec2{90.0f, 650.0f}},
                        Case{540, 30, std::nullopt}, Case{540, 1890, std::nullopt}}) {
    // One recorder serves all the cases, so earlier taps are dropped first.
    all.taps.clear();
    Click(c.x, c.y);
    Frame();
    // A click on a bar belongs to no canvas position and must reach nothing.
    if (!c.canvas) {
      EXPECT_TRUE(all.taps.empty()) << c.x << "," << c.y;
      continue;
    }
    ASSERT_EQ(all.taps.size(), 1u) << c.x << "," << c.y;
    // For the click at (202, 397): x is 202.5 / 2.25 = 90, and y is measured up from the box's
    // bottom at 1860, (1860 - 397.5) / 2.25 = 650.
    EXPECT_NEAR(all.taps[0].x, c.canvas->x, 0.01f) << c.x << "," << c.y;
    EXPECT_NEAR(all.taps[0].y, c.canvas->y, 0.01f) << c.x << "," << c.y;
  }
}

TEST_F(InputTest, TapsGoToTheTopmostTargetAndTouchIsNotCountedTwice) {
  Open(480, 800);
  Recorder& back = Target(canvasObject, "back", 0, 0, 480, 800);
  Recorder& front = Target(canvasObject, "front", 100, 100, 100, 100);
  // Canvas (150, 150), inside the front square that covers 100 to 200 both ways; the next click is
  // at (300, 500), where the back one is alone.
  Click(150, 650);
  Click(300, 300);
  Frame();
  EXPECT_EQ(front.taps.size(), 1u);
  EXPECT_EQ(back.taps.size(), 1u);

  // A finger, and the mouse events SDL makes from it.
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window, so the pixel is divided by the window's
  // size.
  down.tfinger.x = 150.0f / 480.0f;
  down.tfinger.y = 650.0f / 800.0f;
  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  Push(down);
  Button(SDL_MOUSEBUTTONDOWN, 150, 650, SDL_TOUCH_MOUSEID);
  Push(up);
  Button(SDL_MOUSEBUTTONUP, 150, 650, SDL_TOUCH_MOUSEID);
  Frame();
  // One more tap, not two: the mouse pair marked as coming from touch is ignored.
  EXPECT_EQ(front.taps.size(), 2u);
  EXPECT_EQ(back.taps.size(), 1u);
}

// A list 1000 units high seen through a 400-unit viewport. The content starts at -600, so its top
// meets the viewport's top: -600 + 1000 = 400. The row then covers canvas y 200 - 600 + 900 = 500
// to 580 and x 120 to 220, which puts the window point (170, 260) at its middle.
struct ScrollInputTest : InputTest {
  ScrollInputTest() {
    auto& viewport = Box(canvasObject, "viewport", 100, 200, 280, 400);
    viewport.AddComponent<engine::Image>();
    viewport.AddComponent<engine::RectMask>();
    scroll = &viewport.AddComponent<engine::ScrollRect>();
    auto& content = Box(viewport, "content", 0, -600, 280, 1000);
    scroll->content = &engine::RectTransform::Of(content);
    scroll->horizontal = false;
    row = &Target(content, "row", 20, 900, 100, 80);
  }
  float ContentY() { return scroll->content->PivotPosition().y; }
  engine::ScrollRect* scroll = nullptr;
  Recorder* row = nullptr;
};

TEST_F(ScrollInputTest, DraggingScrollsTheListInsteadOfTapping) {
  Open(480, 800);
  float start = ContentY();
  // A small wobble on the row (canvas 170, 540) is still a tap.
  Button(SDL_MOUSEBUTTONDOWN, 170, 260);
  // Three pixels across and two up stay below the distance that turns a press into a drag.
  Motion(173, 258);
  Button(SDL_MOUSEBUTTONUP, 173, 258);
  Frame();
  EXPECT_EQ(row->taps.size(), 1u);
  EXPECT_EQ(ContentY(), start);

  // Pressed on the row and dragged 100 units up.
  Button(SDL_MOUSEBUTTONDOWN, 170, 260);
  Motion(170, 200);
  Motion(170, 160);
  Button(SDL_MOUSEBUTTONUP, 170, 160);
  Frame();
  // Still the one tap from before: once a press has become a drag, its release does not click the
  // row.
  EXPECT_EQ(row->taps.size(), 1u);
  // The content follows the pointer unit for unit, from window y 260 to 160.
  EXPECT_NEAR(ContentY() - start, 100.0f, 1.0f);
}

TEST_F(ScrollInputTest, TheWheelScrollsTheListUnderThePointer) {
  Open(480, 800);
  float start = ContentY();
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  // A negative wheel step moves the content up, showing what lies further down.
  e.wheel.y = -2;
  e.wheel.preciseY = -2.0f;
  e.wheel.mouseX = 170;
  e.wheel.mouseY = 260;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(e);
  Frame();
  EXPECT_NEAR(ContentY() - start, 2 * engine::sdl::SdlInput::kWheelStep, 0.5f);
  // Away from the list nothing moves.
  e.wheel.mouseX = 20;
  Push(e);
  Frame();
  EXPECT_NEAR(ContentY() - start, 2 * engine::sdl::SdlInput::kWheelStep, 0.5f);
}

TEST_F(InputTest, EscapeIsTheBackKeyAndOtherKeysArePressedAndReleased) {
  Open(480, 800);
  KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
  KeyEvent(SDL_KEYDOWN, SDLK_SPACE);
  Frame();
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Space));
  EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::Space));
  KeyEvent(SDL_KEYUP, SDLK_ESCAPE);
  Frame();
  EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
  // Escape is passed on as a press alone: its release is not reported, unlike that of the space
  // key below.
  EXPECT_FALSE(engine::Input::GetKeyUp(engine::KeyCode::Escape));
  // No release has come for the space key, so it stays held from one frame to the next.
  EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::Space));
  KeyEvent(SDL_KEYUP, SDLK_SPACE);
  Frame();
  EXPECT_TRUE(engine::Input::GetKeyUp(engine::KeyCode::Space));
  EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Space));

  // Held keys repeat, but a repeat is not a new press.
  SDL_Event repeat{};
  repeat.type = SDL_KEYDOWN;
  repeat.key.repeat = 1;
  repeat.key.keysym.sym = SDLK_ESCAPE;
  Push(repeat);
  Frame();
  EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
}

TEST_F(InputTest, TypingGoesToTheFocusedField) {
  Open(480, 800);
  auto& fieldObject = Box(canvasObject, "name", 0, 0, 200, 40);
  fieldObject.AddComponent<engine::Image>();
  auto& field = fieldObject.AddComponent<engine::InputField>();
  std::vector<std::string> ends;
  field.onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "Zoë");
  Push(text);
  Frame();
  // Without a focused field the text is dropped, not kept for the field that gets focus later.
  EXPECT_EQ(field.text(), "");

  field.ActivateInputField();
  Push(text);
  Frame();
  EXPECT_EQ(field.text(), "Zoë");
  KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE);
  KeyEvent(SDL_KEYUP, SDLK_BACKSPACE);
  Frame();
  // The last letter takes two bytes in UTF-8, yet one backspace removes it whole.
  EXPECT_EQ(field.text(), "Zo");
  KeyEvent(SDL_KEYDOWN, SDLK_RETURN);
  Frame();
  EXPECT_FALSE(field.isFocused());
  // Return ends the editing, and the listener hears of it once, with the final text.
  EXPECT_EQ(ends, std::vector<std::string>{"Zo"});
}

TEST_F(InputTest, ClosingTheWindowAsksToQuitAndMinimizingPauses) {
  Open(480, 800);
  auto& probe = canvasObject.AddComponent<PauseProbe>();
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Frame();
  Window(SDL_WINDOWEVENT_RESTORED);
  Frame();
  // A second restore without a minimize in between must not report another resume.
  Window(SDL_WINDOWEVENT_RESTORED);
  Frame();
  EXPECT_EQ(probe.calls, (std::vector<bool>{true, false}));

  EXPECT_FALSE(engine::Application::quitRequested);
  // Closing sets the quit flag when the frame handles the event; the window itself is not torn
  // down here.
  Window(SDL_WINDOWEVENT_CLOSE);
  Frame();
  EXPECT_TRUE(engine::Application::quitRequested);
}

}  // namespace
