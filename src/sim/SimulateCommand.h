#pragma once

#include <CLI/CLI.hpp>

namespace brisquel {

/// Registers `brisquel simulate`: complete CPU-only matches played headless, summed up for a
/// designer tuning the CPU strength. The subcommand runs when parsed and ends the parse with
/// CLI::RuntimeError carrying its exit code: 0; 1 when a match got stuck or the report or the
/// records could not be written; 2 when a worker failed. A bad option value ends the parse with
/// a CLI::ParseError whose exit code is 2.
void AddSimulateCommand(CLI::App& cli);

}  // namespace brisquel
