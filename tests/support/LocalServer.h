#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brisquel::testing {

/// An HTTP server on 127.0.0.1 at a free port, on its own thread, for the time of one test.
/// Handlers may hold their answer until the test releases them.
class LocalServer {
 public:
  LocalServer() {
    // One request per connection, so that stopping never waits on an idle kept-alive one.
    server.set_keep_alive_max_count(1);
  }
  ~LocalServer() {
    ReleaseAll();
    server.stop();
    if (thread.joinable()) thread.join();
  }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  void Start() {
    port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
  std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const {
    return "http://" + host + ":" + std::to_string(port) + path;
  }

  /// For handlers: blocks until the test calls ReleaseAll.
  void Hold() {
    std::unique_lock lock(mutex);
    ++holding;
    changed.notify_all();
    changed.wait(lock, [this] { return released; });
  }
  void WaitUntilHolding() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return holding > 0; });
  }
  void ReleaseAll() {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }

  /// A request as a handler saw it.
  struct Request {
    std::string path;
    std::multimap<std::string, std::string> params;
    std::multimap<std::string, std::string> headers;
    /// The header's value, empty when it was not sent.
    std::string Header(const std::string& name) const {
      auto it = headers.find(name);
      return it == headers.end() ? std::string() : it->second;
    }
  };
  /// For handlers, on the server's threads: notes the request.
  void Record(const httplib::Request& request) {
    std::lock_guard lock(mutex);
    seen.push_back({request.path,
                    {request.params.begin(), request.params.end()},
                    {request.headers.begin(), request.headers.end()}});
  }
  std::vector<Request> Taken() {
    std::lock_guard lock(mutex);
    return seen;
  }
  /// Each request as its path and its X-Api-Key header.
  std::vector<std::string> Seen() {
    std::vector<std::string> lines;
    for (const Request& r : Taken()) lines.push_back(r.path + " " + r.Header("X-Api-Key"));
    return lines;
  }

  /// Answers `body` one byte at a time, `gap` apart, announcing its length.
  static void Dribble(httplib::Response& response, std::string body,
                      std::chrono::milliseconds gap = std::chrono::milliseconds(1)) {
    const std::size_t length = body.size();
    response.set_content_provider(
        length, "application/json",
        [body = std::move(body), gap](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          std::this_thread::sleep_for(gap);
          return sink.write(body.data() + offset, 1);
        });
  }
  /// Announces `body`'s length, sends its first `sent` bytes and closes the connection.
  static void CutOff(httplib::Response& response, std::string body, std::size_t sent) {
    const std::size_t length = body.size();
    response.set_content_provider(
        length, "application/json",
        [body = std::move(body), sent](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          if (offset >= sent) return false;
          return sink.write(body.data() + offset, sent - offset);
        });
  }

  httplib::Server server;
  int port = 0;

 private:
  std::thread thread;
  std::mutex mutex;
  std::condition_variable changed;
  int holding = 0;
  bool released = false;
  std::vector<Request> seen;
};

}  // namespace brisquel::testing
