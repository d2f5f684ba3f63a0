#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace brisquel {

/// What reading a small file of the services gave: its text, or that there was none, or why it
/// could not be used.
struct FileText {
  std::optional<std::string> text;
  bool missing = false;
  std::string problem;
};

/// Reads a whole file of at most `maxBytes`. A FIFO or device in its place never blocks; with
/// `followLinks` off a symbolic link is refused, for files in the data folder.
FileText ReadServiceFile(const std::filesystem::path& file, std::size_t maxBytes, bool followLinks);

/// Writes `text` beside `file` and renames it into place, so that a crash leaves the old file or
/// the new one, never half of one. Returns why it failed, or "" when it did not.
std::string WriteFileAtomically(const std::filesystem::path& file, const std::string& text);

}  // namespace brisquel
