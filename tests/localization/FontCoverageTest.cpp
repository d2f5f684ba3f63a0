#include <gtest/gtest.h>
#include <hb.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/App.h"
#include "engine/Resources.h"
#include "engine/ui/TextShaping.h"
#include "localization/ArabicSupport.h"
#include "localization/Localization.h"
#include "localization/TextTable.h"

namespace brisquel {
namespace {

// The shipped faces, opened with HarfBuzz: a glyph in the face's character map is what SDL_ttf
// draws instead of an empty box.
class Faces {
 public:
  ~Faces() {
    for (auto& [key, font] : open) hb_font_destroy(font);
  }
  bool Has(const engine::FontFace& face, char32_t c) {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(Open(face.file, face.index), c, &glyph) != 0;
  }
  hb_font_t* Open(const std::filesystem::path& file, int index) {
    auto key = file.string() + "#" + std::to_string(index);
    if (auto it = open.find(key); it != open.end()) return it->second;
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
    hb_font_t* font = hb_font_create(face);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return open[key] = font;
  }

 private:
  std::map<std::string, hb_font_t*> open;
};

std::string Shipped(const std::string& name) {
  std::ifstream in(App::AssetRoot() / "Localization/Language" / (name + ".txt"), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The faces bold texts draw with: each face's bold file, or the face itself (emboldened) where
// it has none.
std::vector<engine::FontFace> BoldFaces(const engine::Font& font) {
  std::vector<engine::FontFace> out;
  for (engine::FontFace face : font.faces) {
    std::string stem = face.file.stem().string();
    if (stem.ends_with("-Regular")) {
      auto bold = face.file.parent_path() /
                  (stem.substr(0, stem.size() - 8) + "-Bold" + face.file.extension().string());
      if (std::filesystem::exists(bold)) face.file = bold;
    }
    out.push_back(face);
  }
  return out;
}

struct FontCoverageTest : ::testing::Test {
  FontCoverageTest() { engine::Resources::SetRoots({App::AssetRoot()}); }
  ~FontCoverageTest() override {
    engine::Resources::Clear();
    engine::Resources::SetRoots({});
  }

  /// The characters of `text` (and, for a right-to-left language, of its shaped form) that no
  /// face of the chain has, in regular or in bold.
  std::set<char32_t> Missing(const engine::Font& font, const std::string& text, int language) {
    std::u32string chars = engine::DecodeUtf8(text);
    if (Localization::IsRightToLeft(language)) {
      chars += engine::DecodeUtf8(ArabicSupport::Fix(text, true));
    }
    std::set<char32_t> missing;
    const std::vector<engine::FontFace>& faces = font.faces;
    const std::vector<engine::FontFace> bold = BoldFaces(font);
    for (char32_t c : chars) {
      // Line ends are not drawn.
      if (c < 0x20) continue;
      auto has = [&](const std::vector<engine::FontFace>& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const engine::FontFace& f) { return faces_.Has(f, c); });
      };
      if (!has(faces) || !has(bold)) missing.insert(c);
    }
    return missing;
  }

  static std::string Describe(const std::set<char32_t>& chars) {
    std::ostringstream out;
    for (char32_t c : chars) {
      out << "U+" << std::hex << std::uppercase << static_cast<unsigned>(c) << " '"
          << engine::EncodeUtf8(std::u32string(1, c)) << "' ";
    }
    return out.str();
  }

  Faces faces_;
};

TEST_F(FontCoverageTest, EveryFontChainOpensWithAllItsFaces) {
  for (const char* path : {"Localization/Fonts/bangla", "Localization/Fonts/hindi",
                           "Localization/Fonts/regular", "Localization/Fonts/regular-cn",
                           "Localization/Fonts/regular-hk", "Localization/Fonts/regular-jp",
                           "Localization/Fonts/regular-kr", "Localization/Fonts/default"}) {
    auto font = engine::Resources::LoadFont(path);
    ASSERT_TRUE(font) << path << ": the build copies the fonts beside the resources";
    std::ifstream chain(App::AssetRoot() / (std::string(path) + ".font"));
    std::size_t lines = 0;
    for (std::string line; std::getline(chain, line);) lines += !line.empty();
    EXPECT_EQ(font->faces.size(), lines) << path << ": a face file is missing";
    for (const engine::FontFace& face : font->faces) {
      EXPECT_GT(hb_face_get_glyph_count(hb_font_get_face(faces_.Open(face.file, face.index))), 0u)
          << face.file;
    }
  }
}

TEST_F(FontCoverageTest, AFaceThatLacksALetterIsNotCountedAsHavingIt) {
  auto regular = engine::Resources::LoadFont("Localization/Fonts/regular");
  ASSERT_TRUE(regular);
  // The regular chain has no Bengali; the Bengali chain has it and Latin through Noto Sans.
  EXPECT_EQ(Missing(*regular, "ক a", 0), (std::set<char32_t>{U'ক'}));
  auto bangla = engine::Resources::LoadFont("Localization/Fonts/bangla");
  ASSERT_TRUE(bangla);
  EXPECT_TRUE(Missing(*bangla, "ক a", 2).empty());
}

// Every character of every table, through the font chain its language is set in: no empty box.
TEST_F(FontCoverageTest, EveryCharacterOfEveryTableHasAGlyphInItsLanguagesFont) {
  struct Table {
    const char* name;
    // Row of language 0: 1 below a header.
    int firstRow;
  };
  auto defaultFont = engine::Resources::LoadFont("Localization/Fonts/default");
  ASSERT_TRUE(defaultFont);
  for (const Table& table : {Table{"languages", 1}, Table{"rules", 1}, Table{"ui", 1},
                             Table{"rate", 0}, Table{"rateus", 0}}) {
    std::vector<std::string> rows = TextTable::SplitRows(Shipped(table.name));
    ASSERT_GE(rows.size(), static_cast<std::size_t>(36 + table.firstRow)) << table.name;
    for (int language = 0; language < 36; ++language) {
      SCOPED_TRACE(std::string(table.name) + " language " + std::to_string(language));
      const std::string& row = rows[static_cast<std::size_t>(language + table.firstRow)];
      auto font = engine::Resources::LoadFont(Localization::FontPath(language));
      ASSERT_TRUE(font) << Localization::FontPath(language);
      std::vector<std::string> cells = TextTable::SplitColumns(row);
      for (std::size_t column = 0; column < cells.size(); ++column) {
        const std::string& cell = cells[column];
        std::set<char32_t> missing = Missing(*font, cell, language);
        EXPECT_TRUE(missing.empty()) << "column " << column << ": " << Describe(missing);
        // The rules heading keeps the scene's font, the default chain.
        if (std::string(table.name) == "rules" && column == 1) {
          std::set<char32_t> heading = Missing(*defaultFont, cell, language);
          EXPECT_TRUE(heading.empty()) << "heading: " << Describe(heading);
        }
      }
    }
  }
}

}  // namespace
}  // namespace brisquel
