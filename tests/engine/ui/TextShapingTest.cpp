/*
 * Checks two helpers for laying out mixed scripts: one names the script of a letter by its
 * four-letter code, the other turns words listed as drawn into the order in which they are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextShaping.h"

namespace engine {
namespace {

std::vector<std::u32string> Words(std::initializer_list<const char*> words) {
  std::vector<std::u32string> out;
  for (const char* w : words) out.push_back(DecodeUtf8(w));
  return out;
}

TEST(TextShapingTest, ScriptsAreToldByTheLetters) {
  struct Case {
    const char* text;
    const char* script;
  };
  // Digits, spaces and shared punctuation count as common, Zyyy, and combining marks as inherited,
  // Zinh, since they take the script of their neighbours. The joined Arabic form still counts as
  // Arabic.
  const Case cases[] = {{"a", "Latn"},  {"é", "Latn"},  {"ω", "Grek"},  {"ж", "Cyrl"},
                        {"א", "Hebr"},  {"ب", "Arab"},  {"ﻼ", "Arab"},  {"क", "Deva"},
                        {"ক", "Beng"},  {"ก", "Thai"},  {"日", "Hani"}, {"か", "Hira"},
                        {"カ", "Kana"}, {"한", "Hang"}, {"1", "Zyyy"},  {" ", "Zyyy"},
                        {"।", "Zyyy"},  {"्", "Zinh"},   {"َ", "Zinh"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ScriptOf(DecodeUtf8(c.text)[0]), c.script) << c.text;
  }
}

TEST(TextShapingTest, MirroringWordsTurnsThemRoundButKeepsLeftToRightRunsInOrder) {
  struct Case {
    std::vector<std::u32string> drawn;
    std::vector<std::u32string> read;
  };
  // The words come out as if the whole list were reversed and each left-to-right run then turned
  // back.
  const Case cases[] = {
      {Words({"ג", "ב", "א"}), Words({"א", "ב", "ג"})},
      {Words({"ד", "Brisquel", "game", "א"}), Words({"א", "Brisquel", "game", "ד"})},
      // A number between two Latin words belongs to their run; beside Hebrew it stands alone.
      {Words({"ד", "Level", "10", "now", "א"}), Words({"א", "Level", "10", "now", "ד"})},
      {Words({"ב", "5", "א"}), Words({"א", "5", "ב"})},
      {Words({"Level", "10"}), Words({"Level", "10"})},
      {{}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MirrorWordOrder(c.drawn), c.read);
    // Mirroring twice must give the start again, so the same call serves both directions.
    EXPECT_EQ(MirrorWordOrder(MirrorWordOrder(c.drawn)), c.drawn);
  }
}

}  // namespace
}  // namespace engine
