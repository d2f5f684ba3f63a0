#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {
class Config;
class GameObject;
class Text;
}  // namespace engine

namespace brisquel {

class Clipboard;
class CentralObject;

/// The share sheet of a desktop: its text goes to the clipboard, and a short notice on screen
/// shows what was copied.
class ShareSheet {
 public:
  static constexpr float kNoticeSeconds = 2.5f;

  ShareSheet(Clipboard* clipboard, engine::GameObject* notice, engine::Text* noticeText)
      : clipboard(clipboard), notice(notice), noticeText(noticeText) {}

  void SetTitle(std::string value) { title = std::move(value); }
  void SetText(std::string value) { text = std::move(value); }
  /// Copies the title and the text, and shows the notice.
  void Share();
  /// What Share copies.
  std::string Content() const;
  std::uint64_t Shares() const { return shares; }

 private:
  Clipboard* clipboard;
  engine::GameObject* notice;
  engine::Text* noticeText;
  std::string title;
  std::string text;
  std::uint64_t shares = 0;
};

/// Shares the game's store link and opens its store page for rating.
class ShareAndRate : public engine::Component {
 public:
  static constexpr const char* kAppId = "com.brisquel.tarvenol";
  /// The store's web address for app pages; the app id follows it.
  static constexpr const char* kDefaultStorePage = "https://play.google.com/store/apps/details?id=";

  /// The store address from `store.pageUrl`: an http or https address; anything else costs one
  /// error line and gives the default.
  static std::string StorePageFrom(const engine::Config& config);

  std::string subject = "Brisquel!";
  std::string id = kAppId;
  /// The store page; the app id is appended when the component starts.
  std::string body = kDefaultStorePage;
  CentralObject* gManager = nullptr;

  Clipboard* clipboard = nullptr;
  /// The notice the share sheet shows, and its text.
  engine::GameObject* notice = nullptr;
  engine::Text* noticeText = nullptr;

  void Start() override;
  void OnDisable() override;

  /// The share button: shares at the end of this frame and logs SHARE_BUTTON.
  void OnTextSharingClick();
  engine::Step ShareText();
  /// The rate button: hides the rate prompt, opens the store page, logs RATE_BUTTON.
  void RateUs();

  /// Created on first use and kept.
  const ShareSheet* Sheet() const { return ns.get(); }
  /// The address RateUs opens.
  std::string RatingLink() const { return body; }

 private:
  engine::Step HideNotice();

  std::unique_ptr<ShareSheet> ns;
  std::uint64_t hideStep = 0;
};

}  // namespace brisquel
