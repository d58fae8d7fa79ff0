#include "game/util/envfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/support.h"

TEST(EnvFile, LoadsWithoutOverridingSetVariables) {
  testsupport::ScratchDir dir;
  testsupport::ScopedEnv a("YORIE_T_A", "outside");
  testsupport::ScopedEnv b("YORIE_T_B", nullptr);
  testsupport::ScopedEnv c("YORIE_T_C", nullptr);
  std::ofstream(".env") << "# comment\nYORIE_T_A=file\nYORIE_T_B=\"quoted value\"\n\nYORIE_T_C = 1\r\nnot a pair\n";
  EXPECT_TRUE(util::LoadEnvFile(".env"));
  EXPECT_STREQ(std::getenv("YORIE_T_A"), "outside");
  EXPECT_STREQ(std::getenv("YORIE_T_B"), "quoted value");
  EXPECT_STREQ(std::getenv("YORIE_T_C"), "1");
}

TEST(EnvFile, MissingFileIsIgnored) {
  testsupport::ScratchDir dir;
  EXPECT_FALSE(util::LoadEnvFile(".env"));
}
