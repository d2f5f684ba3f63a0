// The simulator's command line: any words after `brisquel simulate` (one a line of the input)
// are either accepted, with every number within its bounds, or refused as a usage error with
// exit code 2 (any other exception would end the program). The matches themselves are not played
// here.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "sim/SimulateCommand.h"

namespace {

// Thrown once the command line is parsed and checked.
struct Parsed {};

template <typename T>
void CheckWhole(CLI::App& sub, const char* name, T lo, T hi) {
  const CLI::Option* option = sub.get_option(name);
  if (option->count() == 0) return;
  for (const std::string& value : option->results()) {
    T parsed{};
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (error != std::errc{} || end != value.data() + value.size() || parsed < lo || parsed > hi) {
      fuzzsupport::Fail(std::string(name) + " accepted " + value);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words = {"brisquel", "simulate"};
  std::string word;
  for (std::size_t i = 0; i < size; ++i) {
    char c = static_cast<char>(data[i]);
    if (c == '\n') {
      words.push_back(word);
      word.clear();
    } else if (c != '\0') {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());

  CLI::App cli{"fuzz"};
  std::string dataDir;
  cli.add_option("--data-dir", dataDir);
  brisquel::AddSimulateCommand(cli);
  CLI::App* sub = cli.get_subcommand("simulate");
  // Parsed and checked, not played: the matches would fork this very process. The whole
  // command line's completion callback runs after every option is converted and checked and
  // before the subcommand's own callback.
  cli.parse_complete_callback([] { throw Parsed{}; });
  bool ran = false;
  try {
    cli.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const Parsed&) {
    ran = sub->parsed();
  } catch (const CLI::ParseError&) {
    // main() turns every refusal into exit code 2 with CLI11's line naming the option.
    return 0;
  }
  if (!ran) return 0;
  CheckWhole<std::int64_t>(*sub, "--matches", 1, 10'000'000);
  CheckWhole<int>(*sub, "--seats", 2, 4);
  CheckWhole<int>(*sub, "--rules", 1, 3);
  CheckWhole<int>(*sub, "--jobs", 1, 1024);
  CheckWhole<std::uint64_t>(*sub, "--seed", 0, UINT64_MAX);
  CheckWhole<std::int64_t>(*sub, "--worker-silence", 1, 86400);
  return 0;
}
