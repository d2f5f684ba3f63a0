/*
 * Copies the store link to the clipboard with a timed notice, and opens the same link for rating.
 * A click starts ShareText, which fills the sheet at the end of the frame, shares, and starts
 * HideNotice to take the notice down. Both paths read body, which is complete only after Start has
 * appended the id. hideStep holds the running hide timer, or 0 when there is none.
 */
#include "services/ShareAndRate.h"

#include <cctype>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Step.h"
#include "engine/config/Config.h"
#include "engine/ui/Text.h"
#include "services/CentralObject.h"
#include "services/Clipboard.h"
#include "services/RatePrompt.h"
#include "services/RemoteServicesManager.h"

namespace brisquel {

namespace {

bool IsWebAddress(const std::string& link) {
  auto scheme = link.find("://");
  if (scheme == std::string::npos || scheme + 3 >= link.size()) return false;
  std::string name = link.substr(0, scheme);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name != "http" && name != "https") return false;
  // Spaces, control characters and DEL are refused anywhere in the address, so a configured page
  // with a trailing space or line break falls back to the default.
  for (unsigned char c : link) {
    if (c <= ' ' || c == 0x7f) return false;
  }
  return true;
}

}  // namespace

std::string ShareSheet::Content() const {
  // With the title "Brisquel!" the copied text is the title, one space and the link; the notice
  // shows the link alone.
  return title.empty() ? text : title + " " + text;
}

void ShareSheet::Share() {
  ++shares;
  if (clipboard) clipboard->SetText(Content());
  if (noticeText) {
    // The address without its scheme: readable at the notice's size.
    const auto scheme = text.find("://");
    // For an https address the separator is at 5, so the notice text starts at 8.
    noticeText->text = scheme == std::string::npos ? text : text.substr(scheme + 3);
  }
  if (notice) notice->SetActive(true);
}

std::string ShareAndRate::StorePageFrom(const engine::Config& config) {
  const std::string& page = config.GetString("store.pageUrl");
  if (IsWebAddress(page)) return page;
  engine::Log::Error(
      "store.pageUrl is not an http or https address; the built-in store page is "
      "used");
  return kDefaultStorePage;
}

void ShareAndRate::Start() {
  body += id;
  gManager = CentralObject::Instance();
}

void ShareAndRate::OnDisable() {
  if (notice) notice->SetActive(false);
}

void ShareAndRate::OnTextSharingClick() {
  StartStep(ShareText());
  RemoteServicesManager::LogEvent("SHARE_BUTTON");
}

engine::Step ShareAndRate::ShareText() {
  co_await engine::WaitEndOfFrame{};
  // The sheet keeps the pointers it gets on the first share; clipboard and notice must be set
  // before then, as later changes to these fields do not reach it.
  if (!ns) ns = std::make_unique<ShareSheet>(clipboard, notice, noticeText);
  ns->SetTitle(subject);
  ns->SetText(body);
  ns->Share();
  // A second share keeps the notice up for its own while.
  if (hideStep) StopStep(hideStep);
  hideStep = StartStep(HideNotice());
}

engine::Step ShareAndRate::HideNotice() {
  co_await engine::WaitSeconds{ShareSheet::kNoticeSeconds};
  // Reset before the step ends, so that the next share does not try to stop a timer that has
  // already run out.
  hideStep = 0;
  if (notice) notice->SetActive(false);
}

void ShareAndRate::RateUs() {
  // gManager is empty until Start has run, hence the direct lookup.
  CentralObject* game = gManager ? gManager : CentralObject::Instance();
  if (game && game->panelRateStart) game->panelRateStart->SetActive(false);
  RatePrompt::Rated();
  // A desktop has no store application: the store's web page stands for it.
  engine::Application::OpenURL(RatingLink());
  if (game && game->remoteServicesManager) RemoteServicesManager::LogEvent("RATE_BUTTON");
}

}  // namespace brisquel
