// Tells a mistyped keyword ("Adress", "Sysopp", "NetMial") from the many
// lines of a mailer configuration that are meant for the mailer itself
// ("Baud 38400", "Port 1"): only the former are worth a finding by default.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "converter/keyword_match.h"
#include "converter/text_operations.h"

namespace cvtool {

// The keyword that `word` is one edit away from (a letter inserted, dropped
// or replaced, or two neighbours swapped; ASCII letter case ignored), if
// any. A word that is a keyword itself is no mistyped one.
std::optional<converter::Keyword> mistyped_keyword(std::string_view word);

// mistyped_keyword with its recent answers kept: a configuration writes the
// same few words again and again, and most lines start with one.
class MistypedKeywordMemo {
 public:
  std::optional<converter::Keyword> mistyped_keyword(std::string_view word) {
    std::optional<converter::Keyword> kept;
    return kept_answer(word, &kept) ? kept : answer_anew(word);
  }

  // Whether an answer is kept for `word`, and then that answer in `*kept`:
  // inlined where most lines of a configuration ask, as most of their
  // first words were answered before.
  [[gnu::always_inline]] bool kept_answer(std::string_view word,
                                          std::optional<converter::Keyword>* kept) {
    if (word.size() < 2 || word.size() > kLongestWord) return false;
    const std::size_t pair = pair_of(word);
    for (std::size_t way = 0; way < 2; ++way) {
      const Answer& answer = answers_[pair + way];
      if (converter::same_text(std::string_view(answer.word, answer.length), word)) {
        older_[pair / 2] = static_cast<unsigned char>(1 - way);
        *kept = answer.keyword;
        return true;
      }
    }
    return false;
  }

 private:
  // Two places for each word, told by its length and three of its letters;
  // the one used less recently takes a new answer.
  std::size_t pair_of(std::string_view word) const {
    const auto letter = [&](std::size_t i) { return static_cast<unsigned char>(word[i]); };
    const std::size_t hash =
        letter(0) * 31u + letter(1) * 7u + letter(word.size() - 1) * 3u + word.size();
    return (hash * 2) % answers_.size();
  }
  // Answers `word` in full, and keeps the answer where it fits.
  std::optional<converter::Keyword> answer_anew(std::string_view word);

  // No word of another length can be one edit from a keyword.
  static constexpr std::size_t kLongestWord = converter::kLongestKeyword + 1;
  struct Answer {
    char word[kLongestWord] = {};
    std::size_t length = 0;  // 0: no answer kept here yet
    std::optional<converter::Keyword> keyword;
  };
  std::array<Answer, 128> answers_{};      // pairs: answers_[2k] and answers_[2k + 1]
  std::array<unsigned char, 64> older_{};  // for each pair, its way used less recently
};

}  // namespace cvtool
