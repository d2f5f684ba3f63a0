#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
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
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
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

  /// For handlers: notes a request's path and its X-Api-Key header.
  void Record(const httplib::Request& request) {
    std::lock_guard lock(mutex);
    seen.push_back(request.path + " " + request.get_header_value("X-Api-Key"));
  }
  std::vector<std::string> Seen() {
    std::lock_guard lock(mutex);
    return seen;
  }

  httplib::Server server;
  int port = 0;

 private:
  std::thread thread;
  std::mutex mutex;
  std::condition_variable changed;
  int holding = 0;
  bool released = false;
  std::vector<std::string> seen;
};

}  // namespace brisquel::testing
