/*
 * Turns one setting's declaration into its storage keys and into readable text for its name, type,
 * default, first-run values and range. A declaration stands for a single key or for a numbered
 * family from first to last, both included. Key builds one member's name, and Keys, Declares and
 * Name are built on it, so the naming scheme lives in one place.
 */
#include "settings/Setting.h"

#include <array>
#include <charconv>
#include <stdexcept>

namespace settings {
namespace {

constexpr std::array<const char*, 4> kSeatWords = {"One", "Two", "Three", "Four"};

std::string FloatText(float value) {
  // The shortest text that reads back as the same float, as the store writes it.
  std::array<char, 32> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (error != std::errc{}) return std::to_string(value);
  // to_chars writes no terminating zero, so the end pointer sets the length. The result is short:
  // 0.1f gives "0.1".
  return std::string(buffer.data(), end);
}

}  // namespace

std::string Declaration::Key(int n) const {
  switch (numbering) {
    case Numbering::None:
      return key;
    case Numbering::Decimal:
      return key + std::to_string(n) + suffix;
    case Numbering::SeatWord:
      // Seats count from 1 and the word table from 0, so seat 3 reads entry 2, "Three". Without
      // this check another number would index outside the table.
      if (n < 1 || n > 4) throw std::logic_error("No seat " + std::to_string(n));
      return std::string(key) + kSeatWords[static_cast<std::size_t>(n - 1)] + suffix;
  }
  throw std::logic_error("Unknown numbering");
}

std::vector<std::string> Declaration::Keys() const {
  if (!IsFamily()) return {key};
  std::vector<std::string> keys;
  // A family with first 1 and last 4 yields four keys in ascending order; if last is below first
  // the list is empty.
  for (int n = first; n <= last; ++n) keys.push_back(Key(n));
  return keys;
}

bool Declaration::Declares(std::string_view candidate) const {
  for (const std::string& k : Keys())
    if (k == candidate) return true;
  return false;
}

std::string Declaration::Name() const {
  if (!IsFamily()) return key;
  return Key(first) + " … " + Key(last);
}

const char* Declaration::TypeName() const {
  switch (kind) {
    case Kind::Int:
      return "int";
    case Kind::Float:
      return "float";
    case Kind::String:
      return "string";
  }
  return "";
}

std::string Declaration::DefaultText() const {
  switch (kind) {
    case Kind::Int:
      return std::to_string(intDefault);
    case Kind::Float:
      return FloatText(floatDefault);
    case Kind::String:
      return "\"" + std::string(stringDefault) + "\"";
  }
  return "";
}

std::string Declaration::FirstRunText() const {
  // The first-run arrays are indexed from 0 whatever first is, and must hold one entry per member:
  // first 1 and last 4 read entries 0 to 3. A string setting, or one without first-run values,
  // gives empty text.
  const int members = IsFamily() ? last - first + 1 : 1;
  std::string text;
  for (int i = 0; i < members; ++i) {
    if (kind == Kind::Int && intFirstRun) {
      text += (i ? "," : "") + std::to_string(intFirstRun[i]);
    } else if (kind == Kind::Float && floatFirstRun) {
      text += (i ? "," : "") + FloatText(floatFirstRun[i]);
    }
  }
  return text;
}

std::string Declaration::RangeText() const {
  if (!ranged) return "-";
  if (kind == Kind::Float)
    return FloatText(static_cast<float>(min)) + " to " + FloatText(static_cast<float>(max));
  // Whole numbers are printed without a decimal part, as in "0 to 10".
  return std::to_string(static_cast<long long>(min)) + " to " +
         std::to_string(static_cast<long long>(max));
}

}  // namespace settings
