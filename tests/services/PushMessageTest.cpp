// Push messages: what a message leaves for the notification panel, when the main menu shows it,
// what its buttons do, and which links the game is willing to open.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/UIManager.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "services/HeadlessRemoteConfig.h"
#include "services/PushMessage.h"
#include "services/ServicesFixture.h"

namespace brisquel {
namespace {

// Builds push messages by hand and gives them straight to the services manager, with no inbox or
// server between. A test launches the game, Receive delivers a message and runs one frame, and the
// checks then read the ready flag, the panel's texts, the stored link and the list of opened
// addresses. Being ready and being shown are separate states: a message can wait while the main
// menu is hidden. This helper always fills title and body, so a message with unset texts has to be
// built directly.
PushMessage Message(std::string title, std::string body,
                    std::vector<std::pair<std::string, std::string>> data = {},
                    bool opened = false) {
  PushMessage m;
  m.title = std::move(title);
  m.body = std::move(body);
  m.data = std::move(data);
  m.opened = opened;
  return m;
}

// The list of opened addresses is static and outlives a run, so it is emptied before and after
// each test; otherwise one test's links would show up in the next.
class PushMessageTest : public testing::ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    engine::Application::openedUrls.clear();
  }
  void TearDown() override {
    engine::Application::openedUrls.clear();
    ServicesFixture::TearDown();
  }
  void LaunchWithServices() { LaunchWith({platform.get(), nullptr, kBuiltIn}); }
  bool Shown() { return Manager().NotificationShown(); }
  bool MusicPlaying() { return GameManager::instance->audioManager->backgroundMusic->isPlaying(); }
  // Searches the whole tree below the notification panel and returns null when the name is not
  // found. The walk does not stop at a match, so with duplicate names the last one visited wins.
  // It is a std::function because the lambda has to call itself.
  engine::GameObject* Control(const char* name) {
    engine::GameObject* found = nullptr;
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
      if (o.name == name) found = &o;
      for (auto& child : o.children()) walk(*child);
    };
    walk(*Manager().panelNotification);
    return found;
  }
  // Counts over the whole log, so a caller compares the number before and after its own step.
  long RefusedLines() const {
    const auto lines = log.All();
    return std::count_if(lines.begin(), lines.end(), [](const auto& line) {
      return line.text.find("not opened") != std::string::npos;
    });
  }
  void Receive(const PushMessage& m) {
    Manager().DeliverMessage(m);
    host->RunFrames(1);
  }

  static constexpr const char* kBuiltIn = "https://maker.example/Privacy_Policy.pdf";
  // The launch gets only a bare pointer, so this object has to live until the run has ended.
  std::unique_ptr<HeadlessRemoteConfig> platform = std::make_unique<HeadlessRemoteConfig>();
};

TEST_F(PushMessageTest, AMessageIsShownOnTheMainMenuAndClosingItResumesTheMusic) {
  LaunchWithServices();
  ASSERT_TRUE(Manager().MessagingSubscribed());
  ASSERT_TRUE(GameManager::instance->uiManager->panelMain->activeInHierarchy());
  ASSERT_TRUE(MusicPlaying());
  EXPECT_FALSE(Manager().NOTIFICATION_READY);
  EXPECT_FALSE(Shown());

  Receive(Message("Hello", "A new board"));
  EXPECT_TRUE(Manager().NOTIFICATION_READY);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Manager().TitleText(), "Hello");
  EXPECT_EQ(Manager().MessageText(), "A new board");
  EXPECT_FALSE(MusicPlaying()) << "the music pauses while a message is shown";

  ASSERT_NE(Control("CloseNotification"), nullptr);
  EXPECT_EQ(Tap(Control("CloseNotification")), engine::UiResult::Done);
  // Extra frames give the main menu a chance to show the message again, which it must not do once
  // closed.
  host->RunFrames(2);
  EXPECT_FALSE(Manager().NOTIFICATION_READY);
  EXPECT_FALSE(Shown()) << "a closed message does not come back";
  EXPECT_TRUE(MusicPlaying());
}

TEST_F(PushMessageTest, AMessageWaitsForTheMainMenu) {
  LaunchWithServices();
  UIManager& ui = *GameManager::instance->uiManager;
  ui.ShowPanelMain(false);
  host->RunFrames(1);
  Receive(Message("Later", "When the menu is back"));
  // Several frames pass with the menu hidden, and the message stays ready without being shown or
  // lost.
  host->RunFrames(3);
  EXPECT_TRUE(Manager().NOTIFICATION_READY);
  EXPECT_FALSE(Shown());
  ui.ShowPanelMain(true);
  host->RunFrames(1);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Manager().TitleText(), "Later");
}

TEST_F(PushMessageTest, WhatEachMessageLeavesBehind) {
  using Data = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* what;
    std::vector<PushMessage> messages;
    bool ready;
    const char* title;
    const char* link;
  };
  // Left without title and body, unlike anything the helper makes, so that only its link can
  // change what is stored.
  PushMessage unreadable;
  unreadable.data = {{"HTTP_LINK", "https://b.example/"}};
  // Texts and link are kept separately. After T1 with link a and T2 without a link, the title is
  // T2 and the link is still a. A message already opened from the tray leaves T1 and link a in
  // place, but clears the ready flag that T1 had set.
  const Case cases[] = {
      {"one link",
       {Message("T", "B", Data{{"HTTP_LINK", "https://a.example/"}})},
       true,
       "T",
       "https://a.example/"},
      {"two links: the second wins",
       {Message("T", "B",
                Data{{"HTTP_LINK", "https://a.example/"},
                     {"", "x"},
                     {"OTHER", "y"},
                     {"HTTP_LINK", "https://b.example/"}})},
       true,
       "T",
       "https://b.example/"},
      {"no link after a link keeps the earlier one",
       {Message("T1", "B1", Data{{"HTTP_LINK", "https://a.example/"}}),
        Message("T2", "B2", Data{{"OTHER", "y"}})},
       true,
       "T2",
       "https://a.example/"},
      {"opened from the tray changes nothing and is not ready",
       {Message("T1", "B1", Data{{"HTTP_LINK", "https://a.example/"}}),
        Message("T2", "B2", Data{{"HTTP_LINK", "https://b.example/"}}, true)},
       false,
       "T1",
       "https://a.example/"},
      {"unreadable texts stay as they were",
       {Message("T1", "B1"), unreadable},
       true,
       "T1",
       "https://b.example/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LaunchWithServices();
    UIManager& ui = *GameManager::instance->uiManager;
    // Off the main menu, so that every message of the case arrives before any is shown.
    ui.ShowPanelMain(false);
    for (const PushMessage& m : c.messages) Receive(m);
    EXPECT_EQ(Manager().NOTIFICATION_READY, c.ready);
    EXPECT_EQ(Manager().TitleText(), c.title);
    EXPECT_EQ(Manager().httpLink, c.link);
    // Called directly because the panel is not on show here. It opens the stored link even in the
    // case where no message is ready.
    Manager().CallForAction();
    EXPECT_EQ(engine::Application::openedUrls, std::vector<std::string>{c.link});
    engine::Application::openedUrls.clear();
    EndRun();
  }
}

TEST_F(PushMessageTest, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* link;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.org/x", true},
      {"http://example.org/", true},
      {"HTTPS://example.org/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;end", false},
      {"https://", false},
      {"example.org/x", false},
      {"", false},
  };
  // One run serves all the cases, so the log keeps growing and each case measures only its own
  // lines.
  LaunchWithServices();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    engine::Application::openedUrls.clear();
    const long before = RefusedLines();
    // The link is sent even when empty, and an empty one replaces the stored link. Had the
    // previous "example.org/x" stayed, the last case would log a refusal instead of none.
    Receive(Message("T", "B", {{"HTTP_LINK", c.link}}));
    ASSERT_NE(Control("CallForAction"), nullptr);
    // The tap reports Done for refused links too; only the opened list and the log tell the
    // outcomes apart.
    EXPECT_EQ(Tap(Control("CallForAction")), engine::UiResult::Done);
    host->RunFrames(1);
    EXPECT_EQ(engine::Application::openedUrls.size(), c.opened ? 1u : 0u);
    // A refused link says so once; an empty link is no link at all.
    EXPECT_EQ(RefusedLines() - before, c.opened || !*c.link ? 0 : 1);
    Manager().CloseNotification();
  }
}

TEST_F(PushMessageTest, WithoutServicesNoMessageArrives) {
  // With no platform the manager drops a message handed to it directly, so not even the link is
  // stored.
  LaunchWith({nullptr, nullptr, kBuiltIn});
  Receive(Message("T", "B", {{"HTTP_LINK", "https://a.example/"}}));
  EXPECT_FALSE(Manager().NOTIFICATION_READY);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Manager().httpLink, "");
}

}  // namespace
}  // namespace brisquel
