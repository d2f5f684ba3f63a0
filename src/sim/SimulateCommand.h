#pragma once

#include <CLI/CLI.hpp>

namespace brisquel {

/// Registers `brisquel simulate`: complete CPU-only matches played headless, summed up for a
/// designer tuning the CPU strength. The subcommand runs when parsed and ends the parse with
/// CLI::RuntimeError carrying its exit code (0, or 1 when a match got stuck, 2 on a failure).
void AddSimulateCommand(CLI::App& cli);

}  // namespace brisquel
