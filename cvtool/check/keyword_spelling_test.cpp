/*
 * Runs mistyped_keyword over a table of words, with edits at the end, in the middle and on the
 * first two letters, which decide the keywords a word is compared with, and with words that must
 * give none.
 */
#include "cvtool/check/keyword_spelling.h"

#include <gtest/gtest.h>

#include <optional>

#include "converter/config_grammar.h"

namespace cvtool {
namespace {

TEST(KeywordSpellingTest, OneEditFromAKeywordIsAMistypedKeyword) {
  using converter::Keyword;
  // Also expected for "Zone", which is a keyword itself and so not a mistyped one.
  const std::optional<Keyword> kNone;
  const struct {
    const char* word;
    std::optional<Keyword> keyword;
  } cases[] = {
      {"Adress", Keyword::kAddress},
      {"Sysopp", Keyword::kSysop},
      {"NetMial", Keyword::kNetMail},
      {"ystem", Keyword::kSystem},
      {"xZone", Keyword::kZone},
      {"oZne", Keyword::kZone},
      {"Ak", Keyword::kAka},
      {"PRIVATENT", Keyword::kPrivateNet},
      {"Zone", kNone},
      {"Baud", kNone},
      {"Z", kNone},
      {"Privatenetwork", kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(mistyped_keyword(c.word), c.keyword) << c.word;
}

}  // namespace
}  // namespace cvtool
