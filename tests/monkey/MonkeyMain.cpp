// brisquel_monkey SEEDS ACTIONS [FIRST_SEED]: the monkey on seeds FIRST_SEED (default 1) onwards,
// ACTIONS actions each. A broken invariant prints the shortest script found that reproduces it,
// writes it to monkey-seed-N.scn and exits with 1.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "monkey/Monkey.h"

namespace {

namespace fs = std::filesystem;

// Accepts plain decimal digits only: "12" passes, while "", "-1", "12x" and a number too large for
// the type are refused. `value` is meaningful only when this returns true.
bool Whole(const char* text, unsigned long long& value) {
  std::string s(text);
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  return !s.empty() && error == std::errc{} && end == s.data() + s.size();
}

// A fresh private folder, removed when done.
struct Scratch {
  Scratch() {
    std::string templ = (fs::temp_directory_path() / "brisquel-monkey-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so the real path is known only after the
    // call.
    if (!::mkdtemp(templ.data())) {
      std::cerr << "brisquel_monkey: cannot make a folder under " << fs::temp_directory_path()
                << '\n';
      // Status 2 is also used for wrong arguments, which leaves 1 to mean a broken invariant.
      std::exit(2);
    }
    path = templ;
  }
  ~Scratch() {
    // Taking the error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

}  // namespace

int main(int argc, char** argv) {
  unsigned long long seeds = 0, actions = 0, first = 1;
  // The count is tested first, so argv[1] and argv[2] are read only when they exist.
  if (argc < 3 || argc > 4 || !Whole(argv[1], seeds) || !Whole(argv[2], actions) ||
      (argc == 4 && !Whole(argv[3], first))) {
    std::cerr << "usage: brisquel_monkey SEEDS ACTIONS [FIRST_SEED]\n";
    return 2;
  }
  using brisquel::monkey::Monkey;
  unsigned long long totalActions = 0;
  long long totalFrames = 0;
  // The end is exclusive: first 5 with 3 seeds runs 5, 6 and 7.
  for (unsigned long long seed = first; seed < first + seeds; ++seed) {
    std::vector<brisquel::monkey::Action> done;
    brisquel::monkey::Outcome outcome;
    {
      // Declared before the monkey so that the folder is removed last. The block ends before any
      // shrinking starts.
      Scratch dir;
      Monkey monkey(seed, dir.path);
      // One number seeds both the game and the choice of actions, so it is enough to repeat the
      // run.
      outcome = monkey.Explore(seed, actions, done);
    }
    totalActions += outcome.actions;
    totalFrames += outcome.frames;
    if (!outcome.failure) {
      std::cout << "seed " << seed << ": " << outcome.actions << " actions, " << outcome.frames
                << " frames, every invariant held; panels seen:";
      for (const auto& p : outcome.panelsSeen) std::cout << ' ' << p;
      std::cout << '\n' << std::flush;
      continue;
    }
    const auto& f = *outcome.failure;
    std::cout << "seed " << seed << ": invariant " << f.invariant << " broken at action "
              << f.action + 1 << " (frame " << f.frame << "): " << f.detail << "\nshrinking "
              << done.size() << " actions...\n"
              << std::flush;
    // Each candidate gets a new folder, because settings saved by an earlier replay could change
    // how the game behaves. The game seed stays the same.
    auto shortest = brisquel::monkey::Shrink(done, f.invariant, [seed](const auto& list) {
      Scratch dir;
      Monkey monkey(seed, dir.path);
      return monkey.Replay(list).failure;
    });
    const std::string script = Monkey::Script(seed, shortest);
    const std::string file = "monkey-seed-" + std::to_string(seed) + ".scn";
    // The temporary stream is closed at the end of this statement, so the file is written out
    // before the message names it.
    std::ofstream(file) << script;
    std::cout << "shortest reproduction (" << shortest.size() << " actions, " << file
              << "; run it with brisquel script " << file << " --seed " << seed << "):\n"
              << script;
    return 1;
  }
  std::cout << "monkey: " << seeds << " seeds, " << totalActions << " actions, " << totalFrames
            << " frames, no invariant broken\n";
  return 0;
}
