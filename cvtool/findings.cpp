#include "findings.h"

#include <charconv>
#include <cstring>
#include <functional>

namespace cvtool {

void Findings::add(const std::string& file, long line, std::string_view why) {
  char number[24];
  const auto written = std::to_chars(number, number + sizeof number, line);
  text_.assign(file);
  text_ += ':';
  text_.append(number, written.ptr);
  text_ += ": ";
  text_ += why;
  print_once();
}

void Findings::add(const std::string& file, std::string_view why) {
  text_.assign(file);
  text_ += ": ";
  text_ += why;
  print_once();
}

void Findings::print_once() {
  if (seen_before()) return;
  text_ += '\n';
  std::fwrite(text_.data(), 1, text_.size(), out_);
}

bool Findings::seen_before() {
  // Kept at most half full, so that a search ends soon at an empty slot.
  if (2 * (kept_count_ + 1) > slots_.size()) {
    std::vector<Slot> old(slots_.empty() ? 64 : 2 * slots_.size());
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.length == 0) continue;
      std::size_t at = slot.hash & (slots_.size() - 1);
      while (slots_[at].length != 0) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = slot;
    }
  }
  const std::uint64_t hash = std::hash<std::string_view>{}(text_);
  std::size_t at = hash & (slots_.size() - 1);
  for (; slots_[at].length != 0; at = (at + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[at];
    if (slot.hash == hash && slot.length == text_.size() &&
        std::memcmp(kept_.data() + slot.start, text_.data(), text_.size()) == 0) {
      return true;
    }
  }
  slots_[at] = Slot{hash, kept_.size(), text_.size()};
  kept_ += text_;
  ++kept_count_;
  return false;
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
