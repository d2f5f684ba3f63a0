/*
 * Checks that Resources finds assets below its roots by a path without extension, shares what it
 * has loaded and reports what it cannot find. The fixture writes a small asset tree into a
 * temporary folder and makes it the only root for the length of one test. The roots are set
 * through a static call, so TearDown takes them away again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "support/TempDir.h"

namespace {

using engine::Resources;

// The 24 bytes of a PNG that give its size; the loader reads nothing more.
void WritePngHeader(const std::filesystem::path& file, unsigned w, unsigned h) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  const unsigned char sig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                               0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  out.write(reinterpret_cast<const char*>(sig), sizeof sig);
  for (unsigned v : {w, h}) {
    // PNG stores numbers high byte first: 256 is written as 0, 0, 1, 0.
    unsigned char be[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                           static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    out.write(reinterpret_cast<const char*>(be), 4);
  }
}

struct ResourcesTest : ::testing::Test {
  void SetUp() override {
    WritePngHeader(dir.path / "Sprites/button.png", 256, 112);
    WritePngHeader(dir.path / "Sprites/plain.png", 64, 32);
    // The first number comes back as the left border (48) and the last as the top one (30).
    // Sprites/plain has no line here, and its left border reads as zero.
    std::ofstream(dir.path / "slices.txt") << "# a comment\nSprites/button 48 52 40 30\n";
    std::filesystem::create_directories(dir.path / "Localization");
    std::ofstream(dir.path / "Localization/rules.txt") << "x";
    Resources::SetRoots({dir.path});
  }
  // Runs before dir is destroyed, so the root is dropped while its folder still exists.
  void TearDown() override { Resources::SetRoots({}); }
  testsupport::TempDir dir;
};

TEST_F(ResourcesTest, SpritesKnowTheirSizeAndSliceBorder) {
  auto button = Resources::LoadSprite("Sprites/button");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->width, 256);
  EXPECT_EQ(button->height, 112);
  EXPECT_EQ(button->border.left, 48.0f);
  EXPECT_EQ(button->border.top, 30.0f);
  auto plain = Resources::LoadSprite("Sprites/plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->border.left, 0.0f);
  EXPECT_EQ(Resources::LoadSprite("Sprites/button"), button) << "loaded once, shared";
}

// A missing asset is left out, and said once: the game goes on without it, visibly in the log.
TEST_F(ResourcesTest, MissingOrEscapingPathsGiveEmptyHandlesAndOneLogLineEach) {
  std::vector<std::string> errors;
  int sink = engine::Log::AddSink([&](engine::Log::Level level, const std::string& line) {
    if (level == engine::Log::Level::Error) errors.push_back(line);
  });
  // The second pass asks for the same paths again and must add no line: the four expected below
  // all come from the first.
  for (int twice = 0; twice < 2; ++twice) {
    EXPECT_FALSE(Resources::LoadSprite("Sprites/none"));
    EXPECT_FALSE(Resources::LoadAudio("Sounds/none"));
    EXPECT_FALSE(Resources::LoadText("../outside"));
    EXPECT_FALSE(Resources::LoadText("/etc/passwd"));
    EXPECT_TRUE(Resources::LoadText("Localization/rules"));
  }
  // The sink writes to the local errors by reference, so it has to be gone before this test
  // returns.
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(errors,
            (std::vector<std::string>{
                "The picture Sprites/none is missing from the game's assets and is left out",
                "The sound Sounds/none is missing from the game's assets and is left out",
                "The text ../outside is missing from the game's assets and is left out",
                "The text /etc/passwd is missing from the game's assets and is left out",
            }));
}

TEST_F(ResourcesTest, ReleasingUnusedAssetsKeepsTheHeldOnes) {
  auto held = Resources::LoadSprite("Sprites/button");
  // The returned handle is dropped at once, which leaves this sprite loaded but unused.
  Resources::LoadSprite("Sprites/plain");
  EXPECT_EQ(Resources::LoadedCount(), 2u);
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
  EXPECT_TRUE(Resources::IsLoaded("Sprites/button"));
  EXPECT_FALSE(Resources::IsLoaded("Sprites/plain"));
  // Unlike UnloadUnusedAssets, this takes an asset out of the loaded set even while a handle to it
  // exists.
  Resources::Unload("Sprites/button");
  EXPECT_FALSE(Resources::IsLoaded("Sprites/button"));
  EXPECT_EQ(held->width, 256) << "a held handle outlives its unloading";
}

}  // namespace
