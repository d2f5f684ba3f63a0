// assetgen: draws the game's sprites and synthesizes its sound clips.
//   assetgen --out DIR [--only FAMILY] [--threads N]
//   assetgen --contact-sheet FILE.png --out DIR
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Catalogue.h"

namespace {

// The command line is parsed into an output directory, an optional family filter, a thread count
// and an optional contact sheet. The catalogue of jobs is filtered first, then generated, and the
// sheet is made last from the files in the output directory. The exit code is 0 on success, 1 when
// generation or the sheet throws, and 2 for wrong usage.
int Usage() {
  std::fprintf(stderr,
               "usage: assetgen --out DIR [--only FAMILY] [--threads N]\n"
               "       assetgen --contact-sheet FILE.png --out DIR\n");
  return 2;
}

// It stops at the first missing file and looks only at existence, not age or content. An empty job
// list counts as present.
bool AllPresent(const std::vector<assetgen::Job>& jobs, const std::string& out) {
  assetgen::Output o(out);
  for (const assetgen::Job& j : jobs) {
    for (const std::string& p : j.outputs) {
      if (!std::filesystem::exists(j.sound ? o.SoundFile(p) : o.PngFile(p))) return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, sheet, only;
  unsigned threads = assetgen::AvailableCores();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Each option takes a value, so an argument in last place is an error; this check also
    // guarantees that argv[++i] below exists.
    if (i + 1 >= argc) return Usage();
    if (a == "--out") {
      out = argv[++i];
    } else if (a == "--contact-sheet") {
      sheet = argv[++i];
    } else if (a == "--only") {
      only = argv[++i];
    } else if (a == "--threads") {
      threads = static_cast<unsigned>(std::stoul(argv[++i]));
    } else {
      return Usage();
    }
  }
  if (out.empty()) return Usage();
  std::vector<assetgen::Job> jobs = assetgen::Catalogue();
  if (!only.empty()) std::erase_if(jobs, [&](const assetgen::Job& j) { return j.family != only; });
  try {
    auto start = std::chrono::steady_clock::now();
    // Without a sheet the files are always generated; with one, only when something is missing,
    // and then the whole selection is made again.
    if (sheet.empty() || !AllPresent(jobs, out)) {
      assetgen::Generate(jobs, out, threads);
      double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      size_t files = 0;
      // This counts the outputs the jobs declare, not files found on disk.
      for (const assetgen::Job& j : jobs) files += j.outputs.size();
      std::printf("assetgen: %zu files in %s (%.2f s, %u threads)\n", files, out.c_str(), s,
                  threads);
    }
    if (!sheet.empty()) {
      assetgen::WriteContactSheet(jobs, out, sheet);
      std::printf("assetgen: contact sheet %s\n", sheet.c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  assetgen::ReleaseLibraryCaches();
  return 0;
}
