// Saves round after round into the store given on the command line until it is killed.
// After each Save has returned it writes the round number to the report descriptor, so the
// parent knows which rounds must survive.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "KillRound.h"
#include "engine/prefs/SqlitePrefsStore.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: prefs_kill_writer STORE_FILE REPORT_FD\n");
    return 2;
  }
  const int reportFd = std::atoi(argv[2]);
  bool failed = false;
  auto store = engine::SqlitePrefsStore::Open(argv[1], [&failed](const std::string& line) {
    std::fprintf(stderr, "prefs_kill_writer: %s\n", line.c_str());
    failed = true;
  });
  if (failed || store->InMemory()) return 3;

  int round = store->GetInt("counter");
  // Bounded, so a writer whose parent vanished does not run forever.
  for (int i = 0; i < 1000000; ++i) {
    engine::test::WriteRound(*store, ++round);
    store->Save();
    if (failed) return 4;
    if (write(reportFd, &round, sizeof round) != static_cast<ssize_t>(sizeof round)) return 5;
  }
  return 0;
}
