#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzzsupport {

/// A private folder for the whole fuzzing process (mode 0700, as the game wants its data folder),
/// emptied between inputs and removed at exit.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  /// Removes everything inside and returns the folder.
  const std::filesystem::path& Fresh();
  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

/// Writes bytes to a file, replacing it.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

/// The text with every byte that is not part of well-formed UTF-8 replaced by U+FFFD, as text
/// decoded from a JSON message always is.
std::string AsUtf8(std::string_view bytes);

/// Stops the process with a message when a property of the code under test does not hold; the
/// fuzzer saves the input that did it.
[[noreturn]] void Fail(const std::string& what);

}  // namespace fuzzsupport
