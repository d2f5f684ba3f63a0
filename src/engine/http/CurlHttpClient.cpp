/*
 * Runs queued GET requests one after another on a single background thread. Send puts a request in
 * the queue and wakes the thread; Run takes it out, lets CurlTransfer carry it out without holding
 * the lock, and passes the result to Deliver. The mutex guards the queue, the busy flag and the
 * dropped list, while the stop flag is also read without it during a transfer.
 */
#include "engine/http/CurlHttpClient.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/http/CurlTransfer.h"

namespace engine {

struct CurlHttpClient::Worker {
  struct Request {
    std::string url;
    HttpOptions options;
    Callback callback;
  };

  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<Request> queue;
  // Requests cut off by the shutdown; their callbacks are destroyed on the main thread with the
  // worker, since what they hold belongs to it.
  std::vector<Request> dropped;
  // Set under the same lock that empties the queue, so WaitUntilIdle can't mistake a request in
  // progress for an idle worker.
  bool busy = false;
  std::atomic<bool> stop{false};
  CURLM* multi = nullptr;
  std::thread thread;
};

CurlHttpClient::CurlHttpClient(HttpClientSettings settings)
    : HttpClient(std::move(settings)), worker(std::make_unique<Worker>()) {
  // libcurl's process set-up, once, before any handle exists.
  static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (started == CURLE_OK) worker->multi = curl_multi_init();
  worker->thread = std::thread([this] { Run(); });
}

CurlHttpClient::~CurlHttpClient() {
  // Comes before the join, so that a result the worker still posts is discarded when the main
  // thread reaches it.
  StopDelivering();
  {
    // Without the lock, the worker could test the flag, miss the notification and then sleep
    // forever, hanging the join.
    std::lock_guard lock(worker->mutex);
    worker->stop.store(true);
  }
  worker->wake.notify_all();
  if (worker->multi != nullptr) curl_multi_wakeup(worker->multi);
  worker->thread.join();
  if (worker->multi != nullptr) curl_multi_cleanup(worker->multi);
}

void CurlHttpClient::Send(const std::string& url, const HttpOptions& options, Callback callback) {
  {
    std::lock_guard lock(worker->mutex);
    worker->queue.push_back({url, options, std::move(callback)});
  }
  worker->wake.notify_one();
}

bool CurlHttpClient::WaitUntilIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(worker->mutex);
  return worker->idle.wait_for(lock, limit,
                               [this] { return worker->queue.empty() && !worker->busy; });
}

void CurlHttpClient::Run() {
  Worker& w = *worker;
  for (;;) {
    Worker::Request request;
    {
      std::unique_lock lock(w.mutex);
      w.wake.wait(lock, [&] { return w.stop.load() || !w.queue.empty(); });
      if (w.stop.load()) return;
      request = std::move(w.queue.front());
      w.queue.pop_front();
      w.busy = true;
    }
    std::optional<HttpResult> result = CurlTransfer::Run(w.multi, request.url, request.options,
                                                         Settings().allowLoopbackHttp, w.stop);
    // Posted before busy is cleared, so idle implies that the result is already in the main-thread
    // queue.
    if (result) Deliver(request.url, std::move(*result), std::move(request.callback));
    {
      std::lock_guard lock(w.mutex);
      if (!result) w.dropped.push_back(std::move(request));
      w.busy = false;
    }
    w.idle.notify_all();
  }
}

}  // namespace engine
