#include "cvtool/check/keyword_spelling.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "converter/config_grammar.h"

namespace cvtool {
namespace {

TEST(KeywordSpellingTest, OneEditFromAKeywordIsAMistypedKeyword) {
  using converter::Keyword;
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

// The memo answers as the function does, whatever words come and in what
// order: words that share a place in it included.
TEST(KeywordSpellingTest, TheMemoAnswersAsTheFunction) {
  std::vector<std::string> words = {"Adress", "Baud", "Port", "Sysopp", "Hld", "Modem", "Ak"};
  for (char a = 'a'; a <= 'z'; ++a) {
    for (const char* rest : {"one", "ost", "ka", "old", "ystem"})
      words.push_back(a + std::string(rest));
  }
  // A keyword (no mistyped one) and the same with one letter replaced (a
  // mistyped one) share their length, first two and last letters, and so
  // their place in the memo: they differ in a letter anywhere between.
  for (const converter::KeywordSpelling& spelling : converter::kKeywords) {
    const std::string keyword(spelling.text);
    for (const std::string& word : {keyword, keyword + "s"}) {
      for (std::size_t at = 2; at + 1 < word.size(); ++at) {
        std::string changed = word;
        changed[at] = changed[at] == 'x' ? 'y' : 'x';
        words.push_back(word);
        words.push_back(changed);
      }
    }
  }
  // Of three letters, only a last letter 64 codes away shares the place.
  words.insert(words.end(), {"Aka", "Ak!"});
  MistypedKeywordMemo memo;
  for (int round = 0; round < 3; ++round) {
    for (const std::string& word : words) {
      ASSERT_EQ(memo.mistyped_keyword(word), mistyped_keyword(word)) << word;
    }
  }
}

}  // namespace
}  // namespace cvtool
