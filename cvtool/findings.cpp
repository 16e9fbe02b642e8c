#include "cvtool/findings.h"

#include <charconv>
#include <cstring>

namespace cvtool {

namespace {

// Eight bytes at a time: the texts are short, and differ mostly in their
// line numbers.
std::uint64_t text_hash(std::string_view text) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t hash = text.size();
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
  }
  for (; at < text.size(); ++at) {
    hash = (hash ^ static_cast<unsigned char>(text[at])) * kMultiplier;
  }
  return hash ^ (hash >> 32);
}

}  // namespace

void Findings::add(const std::string& file, long line, std::string_view why) {
  char number[24];
  const auto written = std::to_chars(number, number + sizeof number, line);
  print_once({file, ":", std::string_view(number, static_cast<std::size_t>(written.ptr - number)),
              ": ", why});
}

void Findings::add(const std::string& file, std::string_view why) { print_once({file, ": ", why}); }

void Findings::print_once(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  if (text_.size() < size + 1) text_.resize(size + 1);
  char* at = text_.data();
  for (const std::string_view part : parts) {
    std::memcpy(at, part.data(), part.size());
    at += part.size();
  }
  *at = '\n';
  if (seen_before(std::string_view(text_.data(), size))) return;
  std::fwrite(text_.data(), 1, size + 1, out_);
}

bool Findings::seen_before(std::string_view text) {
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
  const std::uint64_t hash = text_hash(text);
  std::size_t at = hash & (slots_.size() - 1);
  for (; slots_[at].length != 0; at = (at + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[at];
    if (slot.hash == hash && slot.length == text.size() &&
        std::memcmp(kept_.data() + slot.start, text.data(), text.size()) == 0) {
      return true;
    }
  }
  slots_[at] = Slot{hash, kept_.size(), text.size()};
  kept_ += text;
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
