#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// UTF-8 to code points; a malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

/// One line of text in the order a left-to-right renderer must draw it: right-to-left runs are
/// reversed, numbers in them keep their order, brackets are mirrored, and Arabic letters are
/// replaced by their joined presentation forms (with the lam-alef ligatures). `rtl` sets the
/// paragraph direction. A line with no right-to-left letter in a left-to-right paragraph comes
/// back as it is.
std::u32string VisualLine(std::u32string_view logical, bool rtl);

/// Combining marks, joiners and variation selectors: they belong to the character before them and
/// a line or a font run never starts with one.
bool IsMark(char32_t c);
/// Ideographs, kana and full-width forms: a line may break before and after each of them.
bool IsWide(char32_t c);
bool IsSpace(char32_t c);
/// True for the writing systems whose runs VisualLine reverses (Hebrew, Arabic and kin).
bool IsRightToLeftScript(std::string_view iso15924);
/// The ISO 15924 code of the writing system a character belongs to, for the scripts the game's
/// languages use: "Zinh" for marks that take their base's, "Zyyy" for what every script shares
/// (spaces, digits, punctuation), "Zzzz" for the rest.
std::string_view ScriptOf(char32_t c);

/// The words of a right-to-left line given in display order, put in reading order (or back):
/// the words turn round, but a run of left-to-right words (Latin, with the numbers after or
/// between them) keeps its own order. Applying it twice gives the words back.
std::vector<std::u32string> MirrorWordOrder(std::vector<std::u32string> words);

/// A paragraph cut where lines may break: each piece is a word with the spaces after it, or one
/// wide character with the spaces after it.
std::vector<std::u32string> BreakOpportunities(std::u32string_view paragraph);
/// The positions inside a word where it may be split when it is wider than a line on its own:
/// between characters, never before a mark nor after a virama or joiner.
std::vector<std::size_t> ClusterBoundaries(std::u32string_view word);
/// Without the trailing spaces.
std::u32string_view TrimEnd(std::u32string_view text);

}  // namespace engine
