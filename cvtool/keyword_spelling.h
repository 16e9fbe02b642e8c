// Tells a mistyped keyword ("Adress", "Sysopp", "NetMial") from the many
// lines of a mailer configuration that are meant for the mailer itself
// ("Baud 38400", "Port 1"): only the former are worth a finding by default.
#pragma once

#include <array>
#include <string_view>

namespace cvtool {

// The row (converter::kZone to converter::kPrivateNet) of the keyword that
// `word` is one edit away from (a letter inserted, dropped or replaced, or
// two neighbours swapped; ASCII letter case ignored); -1 when there is none.
// A word that is a keyword itself is no mistyped one.
int mistyped_keyword(std::string_view word);

// mistyped_keyword with its recent answers kept: a configuration writes the
// same few words again and again, and most lines start with one.
class MistypedKeywordMemo {
 public:
  int mistyped_keyword(std::string_view word);

 private:
  // No word of another length can be one edit from a keyword.
  static constexpr std::size_t kLongestWord = 11;
  struct Answer {
    char word[kLongestWord] = {};
    std::size_t length = 0;  // 0: no answer kept here yet
    int row = -1;
  };
  std::array<Answer, 128> answers_{};      // pairs: answers_[2k] and answers_[2k + 1]
  std::array<unsigned char, 64> older_{};  // for each pair, its way used less recently
};

}  // namespace cvtool
