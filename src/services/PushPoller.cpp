/*
 * Turns polled JSON into push messages for one subscriber. A poll goes either to the server, whose
 * answer arrives later in a callback, or to the inbox folder, which is read on the spot. Both ways
 * share the same message parser and end in the same delivery step, where ids already seen are
 * filtered out. Nothing is polled until a handler has subscribed.
 */
#include "services/PushPoller.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/Log.h"
#include "engine/config/Config.h"
#include "engine/http/HttpClient.h"
#include "services/ServiceFiles.h"

namespace brisquel {

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Checks one message field by field and stops at the first problem, returning its description for
// the log line. Absent fields keep their defaults; a missing id is accepted here because only
// server answers need one.
std::variant<PushPoller::Incoming, std::string> FromJson(const json& m) {
  if (!m.is_object()) return std::string("a message that is not a JSON object");
  PushPoller::Incoming in;
  for (const char* name : {"title", "body"}) {
    auto it = m.find(name);
    if (it == m.end()) continue;
    if (!it->is_string()) return std::string("a ") + name + " that is not text";
    (name[0] == 't' ? in.message.title : in.message.body) = it->get<std::string>();
  }
  if (auto it = m.find("opened"); it != m.end()) {
    if (!it->is_boolean()) return std::string("an opened that is not true or false");
    in.message.opened = it->get<bool>();
  }
  if (auto it = m.find("id"); it != m.end()) {
    if (it->is_string()) {
      in.id = it->get<std::string>();
    } else if (it->is_number_integer()) {
      // A numeric id is kept as its text, so 42 and "42" count as the same message.
      in.id = it->dump();
    } else {
      return std::string("an id that is neither text nor a whole number");
    }
  }
  if (auto it = m.find("data"); it != m.end()) {
    auto& pairs = in.message.data;
    if (it->is_object()) {
      // The library's default object type sorts its keys, so these pairs come out in key order;
      // the list form below is the one that preserves the sender's order.
      for (const auto& [key, value] : it->items()) {
        if (!value.is_string()) return std::string("data whose values are not all text");
        pairs.emplace_back(key, value.get<std::string>());
      }
    } else if (it->is_array()) {
      // Pairs keep their order, and a key may come twice.
      for (const json& pair : *it) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
          return std::string("data pairs that are not [key, value] texts");
        }
        pairs.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
      }
    } else {
      return std::string("data that is neither an object nor a list of pairs");
    }
  }
  return in;
}

}  // namespace

PushPoller::Settings PushPoller::Settings::FromConfig(const engine::Config& config,
                                                      const fs::path& dataDir) {
  Settings s;
  s.url = config.GetString("push.url");
  s.key = config.GetString("push.key");
  if (const std::string& inbox = config.GetString("push.inbox"); !inbox.empty()) {
    fs::path folder(inbox);
    s.inbox = folder.is_absolute() ? folder : dataDir / folder;
  }
  s.pollSeconds = config.GetDouble("push.pollSeconds");
  return s;
}

std::variant<PushPoller::Incoming, std::string> PushPoller::ParseMessage(std::string_view text) {
  json m = json::parse(text, nullptr, false);
  if (m.is_discarded()) return std::string("not valid JSON");
  return FromJson(m);
}

std::variant<std::vector<PushPoller::Incoming>, std::string> PushPoller::ParseAnswer(
    std::string_view text) {
  json answer = json::parse(text, nullptr, false);
  if (answer.is_discarded()) return std::string("not valid JSON");
  if (!answer.is_array()) return std::string("not a JSON list of messages");
  std::vector<Incoming> messages;
  for (const json& m : answer) {
    auto one = FromJson(m);
    // One bad message refuses the whole answer, so nothing has been delivered or remembered from
    // it.
    if (auto* problem = std::get_if<std::string>(&one)) return *problem;
    Incoming& in = std::get<Incoming>(one);
    if (in.id.empty()) return std::string("a message without an id");
    messages.push_back(std::move(in));
  }
  return messages;
}

PushPoller::PushPoller(Settings s, engine::HttpClient* client)
    : settings(std::move(s)), http(client) {}

PushPoller::~PushPoller() = default;

void PushPoller::Subscribe(Handler given) {
  handler = std::move(given);
}

void PushPoller::Unsubscribe() {
  handler = nullptr;
}

bool PushPoller::Enabled() const {
  return (!settings.url.empty() && http) || !settings.inbox.empty();
}

void PushPoller::Poll() {
  if (!handler) return;
  // A configured address takes precedence: the inbox is not read while one is set.
  if (!settings.url.empty()) {
    if (http) PollServer();
  } else if (!settings.inbox.empty()) {
    PollInbox();
  }
}

void PushPoller::PollServer() {
  // A server slower than the poll interval gets one request at a time.
  if (waiting) return;
  waiting = true;
  ++polls;
  engine::HttpOptions options = http->Settings().defaults;
  if (!settings.key.empty()) options.headers.emplace_back(kKeyHeader, settings.key);
  http->Get(settings.url, options,
            [this, weak = std::weak_ptr<int>(alive)](const engine::HttpResult& result) {
              if (weak.expired()) return;
              // Cleared before the result is examined, so a failed or refused answer does not
              // block the next poll.
              waiting = false;
              // A failed request has its own line from the client.
              if (!result.Ok()) return;
              auto parsed = ParseAnswer(result.body);
              if (auto* problem = std::get_if<std::string>(&parsed)) {
                engine::Log::Error("Push messages refused: the answer is " + *problem);
                return;
              }
              for (Incoming& in : std::get<std::vector<Incoming>>(parsed)) Deliver(std::move(in));
            });
}

void PushPoller::PollInbox() {
  ++polls;
  std::error_code ec;
  // A folder that does not exist is treated as an empty inbox, without an error line.
  if (!fs::is_directory(settings.inbox, ec)) return;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(settings.inbox, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& file = it->path();
    const std::string name = file.filename().string();
    // Files being written start with a dot and are renamed into place when complete.
    if (name.empty() || name.front() == '.' || file.extension() != ".json") continue;
    files.push_back(file);
  }
  // Sorting comes before the cut because directory order is unspecified. With 40 files, the first
  // 32 by name are read now and the other 8 are left for a later poll.
  std::sort(files.begin(), files.end());
  if (files.size() > kMaxFilesPerPoll) files.resize(kMaxFilesPerPoll);
  for (const fs::path& file : files) {
    FileText read = ReadServiceFile(file, settings.maxFileBytes, false);
    // The file went away between the listing and the read, which is not worth an error.
    if (read.missing) continue;
    std::variant<Incoming, std::string> parsed =
        read.text ? ParseMessage(*read.text) : std::variant<Incoming, std::string>(read.problem);
    if (auto* problem = std::get_if<std::string>(&parsed)) {
      // Kept for a look, under a name the inbox no longer reads.
      fs::path aside = file;
      // "a.json" becomes "a.json.refused", whose extension no longer matches the filter above.
      aside += kRefusedSuffix;
      fs::rename(file, aside, ec);
      // If renaming fails, the bad file is deleted instead, since it would otherwise be refused
      // and logged again at the next poll.
      if (ec) fs::remove(file, ec);
      engine::Log::Error("Push message " + file.filename().string() + " refused: " + *problem);
      continue;
    }
    // Consumed once: a message that cannot be removed is not shown, or it would come back.
    if (!fs::remove(file, ec) || ec) {
      engine::Log::Error("Push message " + file.filename().string() +
                         " not read: it cannot be removed from the inbox");
      continue;
    }
    Incoming& in = std::get<Incoming>(parsed);
    // An id written in an inbox file is ignored: removing the file already ensures a single
    // delivery, and a reused id must not suppress a new file.
    in.id.clear();
    Deliver(std::move(in));
  }
}

void PushPoller::Deliver(Incoming in) {
  if (!in.id.empty()) {
    if (seen.count(in.id)) return;
    seen.insert(in.id);
    seenOrder.push_back(in.id);
    // The set answers lookups and the queue records arrival order, so both must change together.
    // The 1025th id pushes out the oldest, which would then be delivered again if the server
    // repeated it.
    if (seenOrder.size() > kRememberedIds) {
      seen.erase(seenOrder.front());
      seenOrder.pop_front();
    }
  }
  ++delivered;
  // Tested for each message, because a handler may unsubscribe while the rest of a batch is still
  // being delivered.
  if (handler) handler(in.message);
}

}  // namespace brisquel
