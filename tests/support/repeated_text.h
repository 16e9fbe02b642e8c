// Long test inputs made of one piece of text over and over.
#pragma once

#include <cstddef>
#include <string>

namespace test_support {

// `piece` `times` times.
inline std::string repeat(const std::string& piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// `piece` over and over, cut to exactly `size` bytes.
inline std::string repeat_to_size(const std::string& piece, std::size_t size) {
  std::string text = repeat(piece, piece.empty() ? 0 : size / piece.size() + 1);
  text.resize(size);
  return text;
}

}  // namespace test_support
