#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "sim/RunBrisquel.h"

namespace brisquel::sim {
namespace {

// A strength period of 1 (either sign) once replaced every six of a CPU seat after its first,
// so no CPU seat could bring its pins home and every match ran into the stuck limit.
TEST(StrengthRuleRunsTest, APeriodOfOneLetsEveryMatchEnd) {
  if (!cli::HaveGameBinary()) GTEST_SKIP() << "no game binary beside the assets";
  for (const char* args :
       {"--seats 4 --ai-control -1", "--seats 3 --ai-control -1", "--seats 4 --ai-control 1"}) {
    SCOPED_TRACE(args);
    cli::Ran ran = cli::RunBrisquel(std::string("simulate --matches 20 --json ") + args);
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    nlohmann::json j = nlohmann::json::parse(ran.out);
    EXPECT_EQ(j["matches"], 20);
    EXPECT_EQ(j["stuck"], 0);
  }
}

}  // namespace
}  // namespace brisquel::sim
