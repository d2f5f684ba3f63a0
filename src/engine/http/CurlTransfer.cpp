/*
 * Carries out one GET request, hop by hop, on a libcurl multi handle. Run reuses one easy handle
 * for the first address and each redirect; Perform drives it until it completes or the stop flag
 * is raised, while Write collects the body up to the cap. All hops share one deadline. An empty
 * optional means the request was stopped; other failures come back as an HttpResult with an error
 * text.
 */
#include "engine/http/CurlTransfer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/http/HttpUrl.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct Body {
  std::string data;
  std::size_t cap = 0;
  bool overflow = false;
};

// The subtraction can't wrap, because the stored size never exceeds the cap. With a cap of 10 and
// 8 bytes stored, a chunk of 3 is refused since only 2 still fit, while a chunk of 2 is taken.
std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const std::size_t bytes = size * count;
  // Stops the transfer before the body grows past the cap, whatever the server announced.
  if (bytes > body->cap - body->data.size()) {
    // Returning 0 makes curl end with a general write error, so this flag is what lets Run report
    // the size limit instead.
    body->overflow = true;
    return 0;
  }
  body->data.append(data, bytes);
  return bytes;
}

HttpResult Failure(std::string error) {
  return HttpResult{0, "", std::move(error)};
}

std::string TooLarge(const HttpOptions& options) {
  return "answer larger than " + std::to_string(options.maxAnswerBytes) + " bytes";
}

// Runs the easy handle on the multi handle so that `stop` (with curl_multi_wakeup) can end a
// transfer at once instead of at its time-out.
std::optional<CURLcode> Perform(CURLM* multi, CURL* easy, const std::atomic<bool>& stop) {
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
  std::optional<CURLcode> code;
  int running = 1;
  while (!code) {
    if (stop.load()) break;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
        code = message->data.result;
      }
    }
    if (!code && running == 0) code = CURLE_RECV_ERROR;  // ended without a word: never spin
    // Sleeps until there is socket activity, a curl_multi_wakeup or 1000 ms have passed, so the
    // stop flag is looked at again at least about once a second.
    if (!code) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Needed on every way out of the loop: the next hop adds the same easy handle again, and a
  // handle must leave the multi handle before it is cleaned up.
  curl_multi_remove_handle(multi, easy);
  // A stop wins even over a transfer that has just finished.
  if (stop.load()) return std::nullopt;
  return code;
}

}  // namespace

std::optional<HttpResult> CurlTransfer::Run(CURLM* multi, const std::string& url,
                                            const HttpOptions& options, bool allowLoopbackHttp,
                                            const std::atomic<bool>& stop) {
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy || multi == nullptr) return Failure("libcurl could not start");

  std::unique_ptr<curl_slist, ListDeleter> headers;
  for (const auto& [name, value] : options.headers) {
    // "Name;" is curl's way of sending a header with an empty value.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    // On failure curl returns null and leaves the old list alone, so headers still owns and frees
    // it. On success the returned head is usually the same pointer, hence the release before the
    // reset, which would otherwise free the list just extended.
    curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
    if (grown == nullptr) return Failure("out of memory");
    headers.release();
    headers.reset(grown);
  }

  // Fixed once for all hops. With a time-out of 30 s and 12 s spent on the first hop, the second
  // gets 18000 ms, and its connect time-out is clamped to that remainder.
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(options.timeoutSeconds));
  const std::string origin = HttpUrl::Origin(url);
  std::string current = url;
  for (int redirects = 0;; ++redirects) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A time-out of 0 would mean none at all.
    if (left <= 0) return Failure("timed out");
    // Rounded up: a connect time-out of 0 would mean curl's own 300 s.
    const long connectMs =
        std::clamp(static_cast<long>(std::ceil(options.connectTimeoutSeconds * 1000)), 1L,
                   static_cast<long>(left));

    // A new body for each hop, so the text of a redirect answer neither counts towards the cap nor
    // ends up in the result.
    Body body;
    body.cap = options.maxAnswerBytes;
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, current.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Curl must not follow redirects itself, or the next address would skip the check by
    // HttpUrl::Refusal and the header choice below.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "brisquel");
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    // Ends the transfer early when the server announces too large a size; Write covers answers
    // that announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::size_t>(
                         options.maxAnswerBytes, std::numeric_limits<curl_off_t>::max())));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
    // Keys in headers go only to the server the caller named.
    const bool sameServer = HttpUrl::Origin(current) == origin;
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, sameServer ? headers.get() : nullptr);

    const std::optional<CURLcode> code = Perform(multi, e, stop);
    if (!code) return std::nullopt;
    if (body.overflow || *code == CURLE_FILESIZE_EXCEEDED) return Failure(TooLarge(options));
    if (*code == CURLE_OPERATION_TIMEDOUT) return Failure("timed out");
    // curl's own words ("Transferred a partial file") read as if something had been saved.
    if (*code == CURLE_PARTIAL_FILE) return Failure("answer cut off before its end");
    if (*code != CURLE_OK) return Failure(curl_easy_strerror(*code));

    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location);
    if (status >= 300 && status < 400 && location != nullptr) {
      // With maxRedirects at 5, five redirects are followed and the sixth fails; with 0 the first
      // one fails.
      if (redirects == options.maxRedirects) {
        return Failure("more than " + std::to_string(options.maxRedirects) + " redirects");
      }
      // Copied because curl owns the string and may free it once the handle is used again.
      std::string next = location;
      if (std::string refusal = HttpUrl::Refusal(next, allowLoopbackHttp); !refusal.empty()) {
        return Failure("redirect " + refusal);
      }
      current = std::move(next);
      continue;
    }
    // A 3xx answer without a redirect address also ends here, and gets the error text as its
    // status is outside 200-299.
    HttpResult result{static_cast<int>(status), std::move(body.data), ""};
    if (status < 200 || status >= 300) result.error = "HTTP status " + std::to_string(status);
    return result;
  }
}

}  // namespace engine
