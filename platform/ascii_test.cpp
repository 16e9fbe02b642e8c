#include "platform/ascii.h"

#include <gtest/gtest.h>

namespace {

// Every byte, against the classes spelled out as ranges: the folded letter
// test in particular must take no byte from 128 up, and none of the six
// between 'Z' and 'a' or '@' before 'A'.
TEST(AsciiTest, LettersAreExactlyAToZInEitherCase) {
  for (int byte = 0; byte < 256; ++byte) {
    const auto c = static_cast<char>(byte);
    const bool letter = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    EXPECT_EQ(platform::is_letter(c), letter) << byte;
    EXPECT_EQ(platform::is_upper(c) || platform::is_lower(c), letter) << byte;
  }
}

}  // namespace
