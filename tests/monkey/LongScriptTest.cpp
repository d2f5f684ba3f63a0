// A script as long as the soak's virtual-clock session: what it has printed is not kept.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/App.h"
#include "cli/ScriptRunner.h"
#include "engine/Audio.h"
#include "support/TempDir.h"

namespace brisquel {
namespace {

TEST(LongScriptTest, SoundsOncePrintedAreNotKept) {
  testsupport::TempDir dir;
  std::ostringstream out, err;
  ScriptRunner runner(App::Options{dir.path, 5, "en_US"}, out, err);
  const char* script =
      "lang en_US\nset Player1 int 17\nset Player3 int 19\nstart\ntap Play\ntap playButton\n"
      "settle 5\ntap die 1\nadvance 120\nsounds\n";
  ASSERT_EQ(runner.RunText(script, "long.scn"), 0) << err.str();
  ASSERT_NE(out.str().find("sounds: "), std::string::npos) << "the match played no sound";
  EXPECT_TRUE(engine::Audio::Records().empty()) << engine::Audio::Records().size() << " kept";
  // The next call prints only what came after.
  ASSERT_EQ(runner.RunText("advance 30\nsounds\nsounds\n", "more.scn"), 0) << err.str();
  EXPECT_NE(out.str().find("sounds:\n"), std::string::npos);
}

}  // namespace
}  // namespace brisquel
