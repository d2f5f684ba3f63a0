#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "services/PushSource.h"

namespace engine {
class Config;
class HttpClient;
}  // namespace engine

namespace brisquel {

/// Push messages on a desktop: polls an address over HTTP, or a local inbox folder whose files
/// are messages, consumed once. Every message reaches the subscriber on the main thread; a bad
/// answer or file costs one error line and delivers nothing of it.
///
/// A message is a JSON object: "title" and "body" (text; either may be missing), "opened" (bool,
/// default false), "data" (an object of text values, or an array of [key, value] text pairs, kept
/// in order), and, from a server, "id" (text or a whole number). A server answers a JSON array of
/// messages; an id already delivered in this run is skipped.
class PushPoller final : public PushSource {
 public:
  static constexpr double kDefaultPollSeconds = 60;
  /// Inbox files read in one poll; the rest wait for the next.
  static constexpr std::size_t kMaxFilesPerPoll = 32;
  /// Ids remembered, so that a server answering the same messages again shows them once.
  static constexpr std::size_t kRememberedIds = 1024;
  static constexpr const char* kKeyHeader = "X-Api-Key";
  static constexpr const char* kRefusedSuffix = ".refused";

  struct Settings {
    /// Polled when set; else the inbox, when set; else nothing is polled.
    std::string url;
    std::string key;
    std::filesystem::path inbox;
    double pollSeconds = kDefaultPollSeconds;
    /// Largest inbox file read.
    std::size_t maxFileBytes = 1 << 16;

    /// From "push." of the configuration; a relative inbox is taken from the data folder.
    static Settings FromConfig(const engine::Config& config, const std::filesystem::path& dataDir);
  };

  /// A message with its server id (empty from the inbox).
  struct Incoming {
    std::string id;
    PushMessage message;
  };
  /// One message object, or why it is not one.
  static std::variant<Incoming, std::string> ParseMessage(std::string_view text);
  /// A server's answer, all of it or nothing.
  static std::variant<std::vector<Incoming>, std::string> ParseAnswer(std::string_view text);

  /// `http` may be null when no address is set; it must outlive this poller.
  PushPoller(Settings settings, engine::HttpClient* http);
  ~PushPoller() override;
  PushPoller(const PushPoller&) = delete;
  PushPoller& operator=(const PushPoller&) = delete;

  void Subscribe(Handler handler) override;
  void Unsubscribe() override;
  void Poll() override;
  double PollSeconds() const override { return settings.pollSeconds; }
  bool Enabled() const override;

  std::uint64_t Polls() const { return polls; }
  std::uint64_t Delivered() const { return delivered; }

 private:
  void PollServer();
  void PollInbox();
  void Deliver(Incoming incoming);

  Settings settings;
  engine::HttpClient* http;
  Handler handler;
  bool waiting = false;
  std::uint64_t polls = 0;
  std::uint64_t delivered = 0;
  std::deque<std::string> seenOrder;
  std::set<std::string> seen;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace brisquel
