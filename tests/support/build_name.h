// The name a test run once for each build of a program takes: the name of
// that build's program.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test_support {

// For a testing::TestParamInfo whose build names its program in `name`:
// "cfgconvp", "langcomp".
inline constexpr auto build_name = [](const auto& info) { return std::string(info.param.name); };

}  // namespace test_support
