/*
 * Runs one environment entry through both builds' case rules, then adds a configuration file to
 * show that it overrides the variable.
 */
#include "converter/home_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/config_grammar.h"
#include "tests/support/failing_disk.h"
#include "tests/support/working_folder.h"

namespace converter {
namespace {

TEST(HomeDirectory, EachBuildFindsTheVariableByItsOwnRule) {
  test_support::WorkingFolder work;
  test_support::FailingDisk disk;
  // Mixed case differs from CORVANE, so only a lookup that ignores case finds it.
  std::string entry = "Corvane=home/";
  char* environment[] = {entry.data(), nullptr};
  EXPECT_EQ(settle_home_directory(disk, environment,
                                  build_variants::kOs2Build.environment_name_ignores_case),
            "Home/");
  EXPECT_EQ(settle_home_directory(disk, environment,
                                  build_variants::kDosBuild.environment_name_ignores_case),
            std::nullopt);
  // An empty file suffices, since only its presence is tested.
  work.folder().write("Corvane.Cfg", "");
  EXPECT_EQ(settle_home_directory(disk, environment, true), std::nullopt);
}

}  // namespace
}  // namespace converter
