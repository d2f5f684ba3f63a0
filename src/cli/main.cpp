// brisquel: the game, its scripted headless runs and its match simulator.
#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <random>

#include "cli/App.h"
#include "cli/ScriptRunner.h"
#include "cli/WindowGame.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/prefs/DataDir.h"
#include "sim/SimulateCommand.h"

#ifndef BRISQUEL_VERSION
#define BRISQUEL_VERSION "0.0.0"
#endif

namespace {

std::filesystem::path DataDir(const std::string& option) {
  std::optional<std::filesystem::path> override;
  if (!option.empty()) override = option;
  return engine::ResolveDataDir(override);
}

int RunHeadlessGame(const std::string& dataDir, std::uint64_t seed) {
  std::cout << "Brisquel is running headless (no window); press Ctrl-C to stop.\n";
  int sink = engine::Log::AddSink([](engine::Log::Level level, const std::string& line) {
    std::cerr << (level == engine::Log::Level::Error ? "error: " : "log: ") << line << '\n';
  });
  brisquel::App app({DataDir(dataDir), seed, {}});
  app.Launch();
  // Sixty frames a second of virtual time, until the game asks to quit.
  while (!engine::Application::quitRequested) app.RunFrames(60);
  engine::Log::RemoveSink(sink);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Brisquel: a board game of the Ludo family for two to four seats"};
  cli.set_version_flag("--version", std::string("brisquel ") + BRISQUEL_VERSION);
  std::string dataDir;
  std::uint64_t seed = 1;
  bool headless = false;
  cli.add_option("--data-dir", dataDir, "Folder of the settings store and the log");
  cli.add_option("--seed", seed, "Seed of the random source");
  cli.add_flag("--headless", headless, "Run without a window");
  brisquel::WindowArgs window;
  cli.add_option("--window", window.window,
                 "Window size in pixels, WIDTHxHEIGHT (default 480x800)");
  cli.add_option("--speed", window.speed, "Game time runs this many times faster than real time");
  bool mute = false;
  cli.add_flag("--no-audio", mute, "Open no sound device");
  cli.add_option("--quit-after-frames", window.quitAfterFrames,
                 "Quit after N frames and print what they cost (for measurements)");

  auto* script = cli.add_subcommand("script", "Run the game headless from a script");
  std::string scriptFile;
  script->add_option("FILE", scriptFile, "The script")->required();
  script->add_option("--data-dir", dataDir, "Folder of the settings store and the log");
  script->add_option("--seed", seed, "Seed of the random source");

  brisquel::AddSimulateCommand(cli);

  CLI11_PARSE(cli, argc, argv);

  try {
    if (*script) {
      brisquel::App::Options options{DataDir(dataDir), seed, {}};
      brisquel::ScriptRunner runner(options, std::cout, std::cerr);
      return runner.RunFile(scriptFile);
    }
    // A person's game gets a fresh seed unless one is asked for; scripts are repeatable.
    if (cli.count("--seed") == 0) seed = std::random_device{}();
    if (headless) return RunHeadlessGame(dataDir, seed);
    window.dataDir = DataDir(dataDir);
    window.seed = seed;
    window.audio = !mute;
    return brisquel::RunWindowGame(window);
  } catch (const std::exception& e) {
    std::cerr << "brisquel: " << e.what() << '\n';
    return 2;
  }
}
