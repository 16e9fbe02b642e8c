/*
 * Runs the helpers on tables of input and expected text, mostly directory names at their edges:
 * roots, doubled separators, blanks, empty text. same_text is instead tried on generated strings,
 * since its code path depends on the length.
 */
#include "converter/text_operations.h"

#include <gtest/gtest.h>

#include <string>

namespace converter {
namespace {

struct TextCase {
  std::string input;
  std::string expected;
};

TEST(TextOperations, SkipBlanksStepsOverSpacesAndTabsOnly) {
  EXPECT_STREQ(skip_blanks(" \t x "), "x ");
  EXPECT_STREQ(skip_blanks("\nx"), "\nx");
  EXPECT_STREQ(skip_blanks("   "), "");
  EXPECT_EQ(copy_after_blanks("\t Hub  "), "Hub  ");
  EXPECT_EQ(copy_after_blanks("  "), "");
}

// A difference in any byte, at every length on both sides of the word
// compare, and across the overlap of its two words.
TEST(TextOperations, SameTextFindsADifferenceAtAnyPlace) {
  // Lengths 0 to 20 reach every branch of same_text: up to 1, 2-3, 4-7, 8-16 in overlapping words,
  // and memcmp from 17. At length 11 the two 8-byte words share bytes 3 to 7.
  for (std::size_t size = 0; size <= 20; ++size) {
    const std::string text(size, 'a');
    EXPECT_TRUE(same_text(text, std::string(size, 'a'))) << size;
    EXPECT_FALSE(same_text(text, text + "a")) << size;
    for (std::size_t at = 0; at < size; ++at) {
      std::string other = text;
      other[at] = 'b';
      EXPECT_FALSE(same_text(text, other)) << size << " at " << at;
    }
  }
}

TEST(TextOperations, CapitalizeWordsTreatsOnlyAsciiLettersAsWordCharacters) {
  const TextCase cases[] = {
      {"c:\\mx2y\\in", "C:\\Mx2Y\\In"},
      {"D:/FIDO/NETMAIL", "D:/Fido/Netmail"},
      {"mY nODE", "My Node"},
      {"\xe9t\xe9", "\xe9T\xe9"},  // bytes above 127 end a word
      {"", ""},
      {"1a_b", "1A_B"},
  };
  for (const auto& c : cases) {
    // The functions change their argument and return a reference to it, so a copy keeps c.input
    // intact for the failure message.
    std::string text = c.input;
    EXPECT_EQ(capitalize_words(text), c.expected) << c.input;
  }
}

TEST(TextOperations, StripTrailingSlashKeepsRoots) {
  const TextCase cases[] = {
      {"c:\\mailer\\out\\", "C:\\Mailer\\Out"},
      {"c:\\", "C:\\"},
      {"\\", "\\"},
      {"/", "/"},
      {"d:/fido/ \t\r\n", "D:/Fido"},
      {"mail//", "Mail/"},  // only one separator goes
      {"mail", "Mail"},
      {" \t", ""},
  };
  for (const auto& c : cases) {
    std::string text = c.input;
    EXPECT_EQ(trim_drop_slash_and_capitalize(text), c.expected) << c.input;
  }
}

// The empty text and one of mere white space both become a lone backslash, whereas an existing
// slash counts as the end and gets nothing added.
TEST(TextOperations, AddTrailingBackslashEndsInOneSeparator) {
  const TextCase cases[] = {
      {"c:\\mailer", "C:\\Mailer\\"},
      {"c:\\mailer   ", "C:\\Mailer\\"},
      {"d:/fido/", "D:/Fido/"},
      {"c:\\mailer\\", "C:\\Mailer\\"},
      {"", "\\"},
      {" \v\f", "\\"},
      {"  lead", "  Lead\\"},  // leading blanks stay part of the text
  };
  for (const auto& c : cases) {
    std::string text = c.input;
    EXPECT_EQ(trim_add_backslash_and_capitalize(text), c.expected) << c.input;
  }
}

}  // namespace
}  // namespace converter
