#include "cvtool/check/keyword_spelling.h"

#include <gtest/gtest.h>

#include "converter/config_grammar.h"

namespace cvtool {
namespace {

TEST(KeywordSpellingTest, OneEditFromAKeywordIsAMistypedKeyword) {
  const struct {
    const char* word;
    int row;
  } cases[] = {
      {"Adress", converter::kAddress},
      {"Sysopp", converter::kSysop},
      {"NetMial", converter::kNetMail},
      {"ystem", converter::kSystem},
      {"xZone", converter::kZone},
      {"oZne", converter::kZone},
      {"Ak", converter::kAka},
      {"PRIVATENT", converter::kPrivateNet},
      {"Zone", -1},
      {"Baud", -1},
      {"Z", -1},
      {"Privatenetwork", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(mistyped_keyword(c.word), c.row) << c.word;
}

}  // namespace
}  // namespace cvtool
