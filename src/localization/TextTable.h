#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brisquel {

/// The small text operations the language tables need. A table is rows separated by a carriage
/// return alone and columns separated by ";"; characters are UTF-8 code points, never bytes, so
/// that dropping one never splits a letter.
class TextTable {
 public:
  /// Splits on CR only; empty rows are kept and line feeds stay in the rows.
  static std::vector<std::string> SplitRows(const std::string& text);
  /// Splits on ";", keeping empty columns.
  static std::vector<std::string> SplitColumns(const std::string& row);
  /// The text without its first `count` characters; nothing when it has fewer.
  static std::optional<std::string> DropFirst(const std::string& text, std::size_t count);
  /// The text without its last character; nothing when it is empty.
  static std::optional<std::string> DropLast(const std::string& text);
  /// Every `from` replaced by `to`.
  static std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
  /// Upper case for the Latin, Greek and Cyrillic letters the game's languages use; other
  /// characters, and bytes that are not UTF-8, pass unchanged.
  static std::string ToUpper(const std::string& text);
};

}  // namespace brisquel
