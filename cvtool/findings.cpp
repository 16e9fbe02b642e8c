#include "findings.h"

namespace cvtool {

void Findings::add(const std::string& file, long line, const std::string& why) {
  add(file + ":" + std::to_string(line), why);
}

void Findings::add(const std::string& file, const std::string& why) {
  std::string text = file + ": " + why;
  if (!printed_.insert(text).second) return;
  text += '\n';
  std::fputs(text.c_str(), out_);
}

std::string quoted(const std::string& text) {
  constexpr std::size_t kShown = 60;
  std::string result = "'";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      result += "\\x";
      result += kHex[c >> 4];
      result += kHex[c & 0xF];
    } else {
      result += static_cast<char>(c);
    }
  }
  if (text.size() > kShown) result += "...";
  return result + "'";
}

}  // namespace cvtool
