// brisquel: the game, its scripted headless runs and its match simulator.
#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>
#include <limits>
#include <optional>
#include <random>

#include "cli/App.h"
#include "cli/ScriptRunner.h"
#include "cli/WindowGame.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/prefs/DataDir.h"
#include "settings/Settings.h"
#include "sim/SimulateCommand.h"

#ifndef BRISQUEL_VERSION
#define BRISQUEL_VERSION "0.0.0"
#endif

namespace {

// A plain decimal number from lo to hi, passed on in canonical form: CLI11 would otherwise read
// "010" as octal and wrap "-1" round to the largest unsigned value.
template <typename T>
CLI::Validator WholeNumber(T lo, T hi) {
  // The range text is built once and serves both the error message and the type shown in the help.
  std::string range = std::to_string(lo) + " to " + std::to_string(hi);
  // The lambda holds lo, hi and range by value because the validator is called during parsing,
  // long after this function has returned.
  return CLI::Validator(
      [lo, hi, range](std::string& value) -> std::string {
        T parsed{};
        const char* end = value.data() + value.size();
        auto [stop, error] = std::from_chars(value.data(), end, parsed);
        // The whole text has to be used up, so "12x" fails on stop != end, and a number too large
        // for T fails on error. For an unsigned T, from_chars accepts no minus sign, so "-1" is an
        // error rather than a huge number.
        if (value.empty() || error != std::errc{} || stop != end || parsed < lo || parsed > hi) {
          return "'" + value + "' is not a whole number from " + range;
        }
        // CLI11 converts the rewritten text, so "010" is read here as ten and goes on as "10".
        value = std::to_string(parsed);
        return {};
      },
      "INT " + range);
}

// Checks only that the text is a number from end to end. The limits are left to SpeedProblem,
// which sees the value narrowed to float and answers with an empty string when it has no
// objection.
CLI::Validator Speed() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        double parsed = 0.0;
        const char* end = value.data() + value.size();
        auto [stop, error] = std::from_chars(value.data(), end, parsed);
        if (value.empty() || error != std::errc{} || stop != end) {
          return "'" + value + "' is not a number";
        }
        std::string problem = brisquel::SpeedProblem(static_cast<float>(parsed));
        return problem.empty() ? problem : "'" + value + "': " + problem;
      },
      "FLOAT");
}

CLI::Validator WindowSize() {
  return CLI::Validator(
      [](std::string& value) -> std::string { return brisquel::WindowSizeProblem(value); }, "WxH");
}

CLI::Validator SafeArea() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        // Only the form is checked at this point. Whether the insets fit the screen is a separate
        // question, which RunHeadlessGame puts to InsetsProblem.
        if (brisquel::ParseInsets(value)) return {};
        return "'" + value +
               "' is not LEFT,TOP,RIGHT,BOTTOM: four whole numbers of pixels from 0, such as "
               "0,120,0,60";
      },
      "L,T,R,B");
}

// An empty option counts as not given, so ResolveDataDir gets no override and picks the folder
// itself.
std::filesystem::path DataDir(const std::string& option) {
  std::optional<std::filesystem::path> override;
  if (!option.empty()) override = option;
  return engine::ResolveDataDir(override);
}

// An empty --config reads the default file.
std::optional<std::filesystem::path> ConfigFile(const std::string& option) {
  if (option.empty()) return std::nullopt;
  return std::filesystem::path(option);
}

// Returns 2 when the insets do not fit the screen and 0 once the loop ends. A quitAfterFrames of 0
// means no limit; the command line cannot ask for it by number, as the option's range starts at 1.
int RunHeadlessGame(const std::string& dataDir, std::uint64_t seed, const std::string& safeAreaText,
                    const std::string& configFile, long quitAfterFrames) {
  engine::Insets insets = brisquel::ParseInsets(safeAreaText).value_or(engine::Insets{});
  // Checked before the App exists, so a bad value ends the run before anything is launched.
  if (std::string bad =
          brisquel::InsetsProblem(insets, engine::Screen::width, engine::Screen::height);
      !bad.empty()) {
    std::cerr << "brisquel: --safe-area " << safeAreaText << ": " << bad << '\n';
    return 2;
  }
  std::cout << "Brisquel is running headless (no window); press Ctrl-C to stop.\n";
  // Added before the App is built, so that lines logged while it is constructed and launched are
  // shown too. They go to stderr, apart from the frame count on stdout.
  int sink = engine::Log::AddSink([](engine::Log::Level level, const std::string& line) {
    std::cerr << (level == engine::Log::Level::Error ? "error: " : "log: ") << line << '\n';
  });
  brisquel::App::Options options{DataDir(dataDir), seed, {}, insets};
  options.configFile = ConfigFile(configFile);
  options.services = brisquel::AppServices::Kind::Desktop;
  options.errorsWithoutLog = nullptr;  // every line is shown here already
  brisquel::App app(options);
  app.Launch();
  // Sixty frames a second of virtual time, until the game asks to quit or the count is reached.
  long frames = 0;
  while (!engine::Application::quitRequested &&
         (quitAfterFrames == 0 || frames < quitAfterFrames)) {
    // The last batch is cut to what remains: a limit of 150 runs as 60, 60 and 30. With no limit
    // each batch is 60 frames, and the loop looks at quitRequested between batches.
    long batch = quitAfterFrames == 0 ? 60 : std::min(60L, quitAfterFrames - frames);
    app.RunFrames(batch);
    frames += batch;
  }
  if (quitAfterFrames > 0) std::cout << "frames " << frames << '\n';
  // The App is still alive here and is destroyed on return, so what it logs while being torn down
  // no longer reaches this sink.
  engine::Log::RemoveSink(sink);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Brisquel: a board game of the Ludo family for two to four seats"};
  cli.set_version_flag("--version", std::string("brisquel ") + BRISQUEL_VERSION);
  std::string dataDir;
  // Scripts keep this default unless --seed is given, which is what makes them repeatable; a game
  // replaces it further down.
  std::uint64_t seed = 1;
  bool headless = false;
  cli.add_option("--data-dir", dataDir, "Folder of the settings store and the log");
  const auto kSeeds = WholeNumber<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max());
  // transform rather than check, because the validator's rewritten text has to be what CLI11
  // converts.
  cli.add_option("--seed", seed, "Seed of the random source")->transform(kSeeds);
  cli.add_flag("--headless", headless, "Run without a window");
  std::string configFile;
  const char* kConfigHelp =
      "Read service addresses, keys and switches from FILE instead of "
      "~/.config/brisquel/config.json";
  cli.add_option("--config", configFile, kConfigHelp);
  brisquel::WindowArgs window;
  cli.add_option("--window", window.window, "Window size in pixels, WIDTHxHEIGHT (default 480x800)")
      ->transform(WindowSize());
  cli.add_option("--speed", window.speed,
                 "Game time runs this many times faster than real time (above 0, at most 100)")
      ->transform(Speed());
  // The validator runs on typed values only, so this default must itself be in a form ParseInsets
  // accepts.
  std::string safeArea = "0,0,0,0";
  cli.add_option("--safe-area", safeArea,
                 "Pixels at the screen's left, top, right and bottom edges outside its safe area, "
                 "as a notched phone has them (L,T,R,B; default 0,0,0,0)")
      ->transform(SafeArea());
  bool mute = false;
  cli.add_flag("--no-audio", mute, "Open no sound device");
  cli.add_option("--quit-after-frames", window.quitAfterFrames,
                 "Quit after N frames and print what they cost (for measurements)")
      ->transform(WholeNumber<long>(1, std::numeric_limits<long>::max()));
  cli.add_flag("--check-invariants", window.checkInvariants,
               "Check the game's invariants after every frame; end with 1 at the first broken one");

  // These options repeat some of the main ones so that they can be typed after the word "script".
  // Both sets write to the same variables, so the code below need not know which was used.
  auto* script = cli.add_subcommand("script", "Run the game headless from a script");
  std::string scriptFile;
  script->add_option("FILE", scriptFile, "The script")->required();
  script->add_option("--data-dir", dataDir, "Folder of the settings store and the log");
  script->add_option("--seed", seed, "Seed of the random source")->transform(kSeeds);
  script->add_option("--config", configFile, kConfigHelp);

  auto* listSettings = cli.add_subcommand(
      "settings", "List every settings-store key: type, default, first-run value, description");

  brisquel::AddSimulateCommand(cli);

  try {
    // RuntimeError derives from ParseError, so its handler has to come first. In the other order a
    // subcommand's own failure code would be turned into 2.
    cli.parse(argc, argv);
  } catch (const CLI::RuntimeError& e) {
    // A subcommand that ran to its end, with its own exit code.
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here too, with 0; an option that cannot work is a usage error.
    return cli.exit(e) == 0 ? 0 : 2;
  }

  // Exceptions from any of the modes below end as one line on stderr and exit code 2, the same
  // code as a usage error.
  try {
    // Answered first, as the listing needs no data folder, configuration or App.
    if (*listSettings) {
      std::cout << settings::Listing();
      return 0;
    }
    if (*script) {
      // The seed is used as parsed, and the insets are left at the default of the options, since
      // script has no --safe-area.
      brisquel::App::Options options{DataDir(dataDir), seed, {}};
      options.configFile = ConfigFile(configFile);
      brisquel::ScriptRunner runner(options, std::cout, std::cerr);
      return runner.RunFile(scriptFile);
    }
    // A person's game gets a fresh seed unless one is asked for; scripts are repeatable.
    if (cli.count("--seed") == 0) seed = std::random_device{}();
    if (headless)
      return RunHeadlessGame(dataDir, seed, safeArea, configFile, window.quitAfterFrames);
    window.dataDir = DataDir(dataDir);
    window.configFile = ConfigFile(configFile);
    // Tells a typed size from the default, which the text alone could not do for someone who types
    // the default size.
    window.windowGiven = cli.count("--window") > 0;
    window.seed = seed;
    window.audio = !mute;
    window.safeAreaText = safeArea;
    window.safeArea = brisquel::ParseInsets(safeArea).value_or(engine::Insets{});
    return brisquel::RunWindowGame(window);
  } catch (const std::exception& e) {
    std::cerr << "brisquel: " << e.what() << '\n';
    return 2;
  }
}
