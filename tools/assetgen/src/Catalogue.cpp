/*
 * Gathers the picture and sound jobs into one list and runs them on a pool of threads. Workers
 * draw job numbers from a shared counter and write through a common Output, which turns a path
 * into a file.
 */
#include "Catalogue.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>

#include "Ogg.h"
#include "Png.h"

namespace assetgen {

void Output::Png(const std::string& path, const Canvas& canvas) const {
  SavePng(canvas, PngFile(path), PaletteDithering(path));
}

void Output::Sound(const std::string& path, const std::vector<float>& samples) const {
  WriteOgg(SoundFile(path), samples);
  // With an error code, a file that is not there raises no exception.
  std::error_code ec;  // an older build's WAV of the clip would only take room
  std::filesystem::remove(dir_ + "/" + path + ".wav", ec);
}

std::vector<Job> Catalogue() {
  std::vector<Job> jobs;
  AddDice(jobs);
  AddPins(jobs);
  AddBoards(jobs);
  AddClubs(jobs);
  AddAvatars(jobs);
  AddEffects(jobs);
  AddBadges(jobs);
  AddUi(jobs);
  AddGlyphs(jobs);
  AddStats(jobs);
  AddShapes(jobs);
  AddWidgets(jobs);
  AddFlags(jobs);
  AddSounds(jobs);
  return jobs;
}

// Counts the cores this process may run on, which can be fewer than the machine has. The fallback
// can report 0, hence the minimum of 1.
unsigned AvailableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
  return std::max(1u, std::thread::hardware_concurrency());
}

// Call this after the workers have ended and no cairo objects remain, since it frees data they
// share.
void ReleaseLibraryCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

void Generate(const std::vector<Job>& jobs, const std::string& outDir, unsigned threads) {
  Output out(outDir);
  // The biggest jobs first, so no worker is left with a long one at the end.
  std::vector<size_t> order(jobs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    auto weight = [&](const Job& j) { return j.sound ? 2 : (j.family == "Tables" ? 1 : 0); };
    return weight(jobs[a]) > weight(jobs[b]);
  });
  // Each increment hands out a different index, so no job runs twice.
  std::atomic<size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureMutex;
  auto worker = [&] {
    for (size_t i = next++; i < order.size(); i = next++) {
      try {
        jobs[order[i]].run(out);
      } catch (...) {
        std::lock_guard<std::mutex> lock(failureMutex);
        if (!failure) failure = std::current_exception();
        // Stops further jobs from being handed out; those already running finish, and the first
        // exception is rethrown after the join.
        next = order.size();
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace assetgen
