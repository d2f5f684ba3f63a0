#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace brisquel::sim::cli {

// The game binary sits beside the assets folder that the tests are given.
inline std::filesystem::path GameBinary() {
  if (const char* bin = std::getenv("BRISQUEL_BIN"); bin && *bin) return bin;
  const char* assets = std::getenv("BRISQUEL_ASSETS");
  if (!assets || !*assets) return {};
  return std::filesystem::path(assets).parent_path() / "brisquel";
}

inline bool HaveGameBinary() {
  std::filesystem::path bin = GameBinary();
  return !bin.empty() && std::filesystem::exists(bin);
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Ran {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs `brisquel ARGS` through the shell, so ARGS may quote ('') and redirect (>/dev/full);
// `env` goes before the binary (`env -u NAME HOME=DIR`).
inline Ran RunBrisquel(const std::string& args, const std::string& env = "") {
  testsupport::TempDir dir;
  std::filesystem::path errFile = dir.path / "stderr";
  std::string command = env + (env.empty() ? "" : " ") + GameBinary().string() + " " + args +
                        " 2>" + errFile.string();
  Ran ran;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return ran;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) ran.out.append(buf, n);
  int status = pclose(pipe);
  if (WIFEXITED(status)) ran.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ran.exitCode = 128 + WTERMSIG(status);
  ran.err = ReadFile(errFile);
  return ran;
}

}  // namespace brisquel::sim::cli
