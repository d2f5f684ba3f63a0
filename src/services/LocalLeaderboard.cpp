/*
 * Implements sign-in, score keeping and score loading for a local profile. Sign-in has to complete
 * before a score is accepted; an accepted score updates the stored best and, with a server
 * configured, is also sent over HTTP. Loading takes the server's list through a strict parser and
 * replaces the held scores only when the whole list is good. Answers that arrive after this object
 * is gone are dropped by checking a weak copy of its token.
 */
#include "services/LocalLeaderboard.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Prefs.h"
#include "engine/config/Config.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpUrl.h"
#include "settings/Settings.h"

namespace brisquel {

namespace {

using json = nlohmann::json;

// Trims trailing slashes so that appending "/submit" or "/top" gives a single separator:
// "host/api//" becomes "host/api".
std::string Base(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

LocalLeaderboard::Settings LocalLeaderboard::Settings::FromConfig(const engine::Config& config) {
  return {config.GetString("leaderboard.url"), config.GetString("leaderboard.key")};
}

LocalLeaderboard::LocalLeaderboard(Settings s, engine::HttpClient* client)
    : settings(std::move(s)), http(client) {}

LocalLeaderboard::~LocalLeaderboard() = default;

void LocalLeaderboard::Authenticate(Done done) {
  ++signIns;
  bool ok = true;
  // The queued answer is taken at the time of asking, not when the task runs, so two quick
  // sign-ins get their answers in the order they were queued.
  if (!answers.empty()) {
    ok = answers.front();
    answers.pop_front();
  }
  engine::MainThread::Post([this, weak = std::weak_ptr<int>(alive), ok, done = std::move(done)] {
    // The token is tested before any member is touched; once the provider is destroyed, the
    // caller's callback is not run either.
    if (weak.expired()) return;
    authenticated = ok;
    if (done) done(ok);
  });
}

int LocalLeaderboard::Best() {
  return settings::kLeaderboardBest.Get();
}

std::string LocalLeaderboard::ProfileName() {
  // The profile is the first seat's.
  std::string name = settings::kSeatName.Get(1);
  return name.empty() ? kDefaultProfileName : name;
}

void LocalLeaderboard::ReportScore(const std::string& leaderboardId, int score) {
  if (!authenticated) return;
  ++reports;
  // Only a strictly higher score is stored: with a best of 120, reporting 120 writes nothing and
  // 121 replaces it. The server request below does not depend on this, so lower scores are sent
  // too.
  if (score > Best()) {
    settings::kLeaderboardBest.Set(score);
    engine::Prefs::Save();
  }
  if (!HasServer()) return;
  auto url =
      engine::HttpUrl::Build(Base(settings.url) + "/submit", {{"leaderboard", leaderboardId},
                                                              {"player", ProfileName()},
                                                              {"score", std::to_string(score)}});
  if (!url) return;
  engine::HttpOptions options = http->Settings().defaults;
  if (!settings.key.empty()) options.headers.emplace_back(kKeyHeader, settings.key);
  // The outcome is not the player's concern; a failure has its line from the client.
  http->Get(*url, options, [](const engine::HttpResult&) {});
}

void LocalLeaderboard::LoadScores(const std::string& leaderboardId, std::function<void()> changed) {
  if (!HasServer()) return;
  auto url = engine::HttpUrl::Build(Base(settings.url) + "/top", {{"leaderboard", leaderboardId}});
  if (!url) return;
  engine::HttpOptions options = http->Settings().defaults;
  if (!settings.key.empty()) options.headers.emplace_back(kKeyHeader, settings.key);
  http->Get(*url, options,
            [this, weak = std::weak_ptr<int>(alive),
             changed = std::move(changed)](const engine::HttpResult& result) {
              // A failed request keeps the earlier scores and does not call back, so the caller
              // hears only of fresh data.
              if (weak.expired() || !result.Ok()) return;
              auto parsed = ParseScores(result.body);
              if (auto* problem = std::get_if<std::string>(&parsed)) {
                engine::Log::Error("Leaderboard scores refused: the answer is " + *problem);
                return;
              }
              serverScores = std::move(std::get<std::vector<LeaderboardEntry>>(parsed));
              if (changed) changed();
            });
}

std::variant<std::vector<LeaderboardEntry>, std::string> LocalLeaderboard::ParseScores(
    std::string_view text) {
  // The false argument turns off exceptions; malformed text comes back as a discarded value,
  // tested next.
  json answer = json::parse(text, nullptr, false);
  if (answer.is_discarded()) return std::string("not valid JSON");
  if (!answer.is_array()) return std::string("not a JSON list of scores");
  if (answer.size() > kMaxEntries) {
    return "a list of more than " + std::to_string(kMaxEntries) + " scores";
  }
  std::vector<LeaderboardEntry> entries;
  for (const json& row : answer) {
    if (!row.is_object()) return std::string("a score that is not a JSON object");
    auto name = row.find("name");
    auto score = row.find("score");
    if (name == row.end() || !name->is_string()) return std::string("a score without a name");
    // A number written with a fraction, such as 10.0, parses as floating point and is refused
    // here.
    if (score == row.end() || !score->is_number_integer()) {
      return std::string("a score that is not a whole number");
    }
    // Read as unsigned first: a value past the signed range must not wrap into it.
    const bool inRange = score->is_number_unsigned()
                             ? score->get<std::uint64_t>() <= std::numeric_limits<int>::max()
                             : score->get<std::int64_t>() >= 0 &&
                                   score->get<std::int64_t>() <= std::numeric_limits<int>::max();
    // Refuses -1 through the signed branch and 3000000000 through the unsigned one, which makes
    // the narrowing to int below lossless.
    if (!inRange) return std::string("a score out of range");
    const auto value = score->get<std::int64_t>();
    std::string shown = name->get<std::string>();
    // The limit counts bytes, not letters: 33 letters of two UTF-8 bytes each make 66 and are
    // refused.
    if (shown.size() > kMaxNameBytes) return std::string("a name that is too long");
    entries.push_back({std::move(shown), static_cast<int>(value)});
  }
  return entries;
}

}  // namespace brisquel
