#include "cvtool/check/findings.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "converter/text_operations.h"
#include "platform/console_output.h"

namespace cvtool {

namespace {

// Eight bytes at a time: the texts are short.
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

// What add() does for every finding is inlined into it, so that a finding
// costs one call: a check of a large configuration may make a hundred
// thousand of them.

[[gnu::always_inline]] inline bool Findings::seen_before(const std::string& file, long line,
                                                         std::uint32_t why) {
  const Entry entry{line, why};
  FileFindings& of = findings_of(file);
  for (const Run& run : of.closed) {
    if (run.holds(entry)) return true;
  }
  if (!of.open.empty() && of.open.last_line() > line) {
    // The lines start again from further up: a new reading of the file.
    if (of.open.holds(entry)) return true;
    of.closed.push_back(std::move(of.open));
    of.open = Run{};
    merge_runs(of);
  } else if (of.open.last_line_holds(entry)) {
    // The line is the open run's last or a later one: only its own
    // findings so far can be the same.
    return true;
  }
  of.open.append(entry);
  return false;
}

void Findings::merge_runs(FileFindings& of) {
  std::vector<Run>& runs = of.closed;
  const auto by_line = [](const Entry& a, const Entry& b) { return a.line < b.line; };
  while (runs.size() >= 2) {
    const Run& last = runs.back();
    const Run& before = runs[runs.size() - 2];
    if (before.size() > 2 * last.size()) break;
    const std::vector<Entry> first = before.entries();
    const std::vector<Entry> second = last.entries();
    std::vector<Entry> merged(first.size() + second.size());
    std::merge(first.begin(), first.end(), second.begin(), second.end(), merged.begin(), by_line);
    Run joined;
    for (const Entry& entry : merged) joined.append(entry);
    runs.pop_back();
    runs.back() = std::move(joined);
  }
}

namespace {

template <typename Bytes>
void put_number(Bytes& bytes, std::uint64_t number) {
  while (number >= 0x80) {
    bytes.push(static_cast<unsigned char>(number | 0x80));
    number >>= 7;
  }
  bytes.push(static_cast<unsigned char>(number));
}

std::uint64_t take_number(const unsigned char*& at) {
  std::uint64_t number = 0;
  for (int shift = 0;; shift += 7) {
    const unsigned char byte = *at++;
    number |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return number;
  }
}

// A line's distance from the one before, and whether its why differs from
// the one before: the latter in the first byte's lowest bit, which keeps
// six bits of the distance, the next bytes seven each.
template <typename Bytes>
void put_distance(Bytes& bytes, std::uint64_t distance, bool new_why) {
  unsigned byte = static_cast<unsigned>(((distance & 0x3F) << 1) | (new_why ? 1 : 0));
  distance >>= 6;
  while (distance != 0) {
    bytes.push(static_cast<unsigned char>(byte | 0x80));
    byte = static_cast<unsigned>(distance & 0x7F);
    distance >>= 7;
  }
  bytes.push(static_cast<unsigned char>(byte));
}

std::uint64_t take_distance(const unsigned char*& at, bool* new_why) {
  unsigned char byte = *at++;
  *new_why = (byte & 1) != 0;
  std::uint64_t distance = (byte & 0x7F) >> 1;
  for (int shift = 6; (byte & 0x80) != 0; shift += 7) {
    byte = *at++;
    distance |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
  }
  return distance;
}

// Lines ascend within a run: the distance from one to the next, taken in
// unsigned arithmetic, is that of the lines whatever their sign.
std::uint64_t distance(long from, long to) {
  return static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
}
long line_after(long line, std::uint64_t distance) {
  return static_cast<long>(static_cast<std::uint64_t>(line) + distance);
}

}  // namespace

void Findings::Bytes::grow() {
  // Doubled, as a vector grows; new bytes are not cleared, so a page of the
  // room is first touched when a finding is written there.
  const std::size_t capacity = capacity_ == 0 ? 256 : 2 * capacity_;
  std::unique_ptr<unsigned char[]> grown(new unsigned char[capacity]);
  if (size_ != 0) std::memcpy(grown.get(), data_.get(), size_);
  data_ = std::move(grown);
  capacity_ = capacity;
}

[[gnu::always_inline]] inline void Findings::Run::append(Entry entry) {
  // Most findings: a later line, with the why of the one before, close by.
  const std::uint64_t step = distance(last_line_, entry.line);
  if (count_ % kStride != 0 && entry.why == last_why_ && step - 1 < kOneByteStep) {
    bytes_.push(static_cast<unsigned char>(step << 1));
    if (!last_line_whys_.empty()) last_line_whys_.clear();
    last_line_ = entry.line;
    ++count_;
    return;
  }
  // A mark holds the line, and its why is written in full; most other
  // entries take a byte, as findings in a row mostly share their why.
  if (count_ % kStride == 0) {
    marks_.push_back(Mark{entry.line, bytes_.size()});
    put_number(bytes_, entry.why);
  } else {
    const bool new_why = entry.why != last_why_;
    put_distance(bytes_, distance(last_line_, entry.line), new_why);
    if (new_why) put_number(bytes_, entry.why);
  }
  if (count_ != 0 && entry.line == last_line_) {
    if (last_line_whys_.empty()) last_line_whys_.push_back(last_why_);
    last_line_whys_.push_back(entry.why);
  } else if (!last_line_whys_.empty()) {
    last_line_whys_.clear();
  }
  last_line_ = entry.line;
  last_why_ = entry.why;
  ++count_;
}

void Findings::Run::take_entry(const unsigned char*& at, std::size_t index, long& line,
                               std::uint32_t& why) const {
  bool new_why = true;
  if (index % kStride == 0) {
    line = marks_[index / kStride].line;
  } else {
    line = line_after(line, take_distance(at, &new_why));
  }
  if (new_why) why = static_cast<std::uint32_t>(take_number(at));
}

[[gnu::always_inline]] inline bool Findings::Run::last_line_holds(Entry entry) const {
  return count_ != 0 && entry.line == last_line_ &&
         (entry.why == last_why_ || std::find(last_line_whys_.begin(), last_line_whys_.end(),
                                              entry.why) != last_line_whys_.end());
}

bool Findings::Run::holds(Entry entry) const {
  if (count_ == 0 || entry.line > last_line_) return false;
  // The entries of the line may start before the first mark on or after it.
  const auto after = std::lower_bound(marks_.begin(), marks_.end(), entry.line,
                                      [](const Mark& mark, long line) { return mark.line < line; });
  std::size_t mark = static_cast<std::size_t>(after - marks_.begin());
  if (mark > 0) --mark;
  Place from{mark * kStride, marks_[mark].offset, 0, 0, 0};
  // A file read again asks for its lines in the order they were found:
  // each look-up goes on behind the last entry the one before passed, when
  // that lies further on and every entry up to it is on an earlier line.
  if (stopped_.index > from.index && stopped_.wanted <= entry.line) from = stopped_;
  const unsigned char* at = bytes_.data() + from.offset;
  long line = from.line;
  std::uint32_t why = from.why;
  for (std::size_t index = from.index; index < count_; ++index) {
    take_entry(at, index, line, why);
    if (line < entry.line) {
      stopped_ =
          Place{index + 1, static_cast<std::size_t>(at - bytes_.data()), line, why, entry.line};
    } else if (line > entry.line) {
      return false;
    } else if (why == entry.why) {
      return true;
    }
  }
  return false;
}

std::vector<Findings::Entry> Findings::Run::entries() const {
  std::vector<Entry> all;
  all.reserve(count_);
  const unsigned char* at = bytes_.data();
  long line = 0;
  std::uint32_t why = 0;
  for (std::size_t index = 0; index < count_; ++index) {
    take_entry(at, index, line, why);
    all.push_back(Entry{line, why});
  }
  return all;
}

[[gnu::always_inline]] inline Findings::FileFindings& Findings::findings_of(
    const std::string& file) {
  if (last_file_ != nullptr && converter::same_text(last_file_->file, file)) return *last_file_;
  for (FileFindings& known : files_) {
    if (converter::same_text(known.file, file)) {
      last_file_ = &known;
      return known;
    }
  }
  // files_ grows here alone, and last_file_ moves with it.
  last_file_ = &files_.emplace_back();
  last_file_->file = file;
  return *last_file_;
}

[[gnu::always_inline]] inline std::uint32_t Findings::why_number(std::string_view why) {
  if (why_count_ != 0 && converter::same_text(known_why(last_why_start_, last_why_length_), why)) {
    return last_why_;
  }
  // Kept at most half full, so that a search ends soon at an empty slot.
  if (2 * (why_count_ + 1) > why_slots_.size()) {
    std::vector<WhySlot> old(why_slots_.empty() ? 64 : 2 * why_slots_.size());
    old.swap(why_slots_);
    for (const WhySlot& slot : old) {
      if (!slot.used) continue;
      std::size_t at = slot.hash & (why_slots_.size() - 1);
      while (why_slots_[at].used) at = (at + 1) & (why_slots_.size() - 1);
      why_slots_[at] = slot;
    }
  }
  const std::uint64_t hash = text_hash(why);
  std::size_t at = hash & (why_slots_.size() - 1);
  for (; why_slots_[at].used; at = (at + 1) & (why_slots_.size() - 1)) {
    const WhySlot& slot = why_slots_[at];
    if (slot.hash == hash && converter::same_text(known_why(slot.start, slot.length), why)) break;
  }
  if (!why_slots_[at].used) {
    why_slots_[at] = WhySlot{hash, whys_.size(), why.size(), why_count_++, true};
    whys_ += why;
  }
  const WhySlot& found = why_slots_[at];
  last_why_start_ = found.start;
  last_why_length_ = found.length;
  last_why_ = found.number;
  return found.number;
}

[[gnu::always_inline]] inline void Findings::print(const std::string& file, long line,
                                                   std::string_view why) {
  // Digits and sign of the longest line number.
  constexpr std::size_t kLongestNumber = std::numeric_limits<long>::digits10 + 2;
  const std::size_t longest = file.size() + 1 + kLongestNumber + 1 + 1 + why.size() + 1;
  if (text_.size() < longest) text_.resize(longest);
  char* const start = text_.data();
  char* at = start;
  std::memcpy(at, file.data(), file.size());
  at += file.size();
  *at++ = ':';
  if (line != kWholeFile) {
    at = std::to_chars(at, at + kLongestNumber, line).ptr;
    *at++ = ':';
  }
  *at++ = ' ';
  std::memcpy(at, why.data(), why.size());
  at += why.size();
  *at++ = '\n';
  std::fwrite(start, 1, static_cast<std::size_t>(at - start), out_);
  ++printed_;
}

void Findings::add(const std::string& file, long line, std::string_view why) {
  if (!seen_before(file, line, why_number(why))) print(file, line, why);
}

void Findings::add(const std::string& file, std::string_view why) {
  if (!seen_before(file, kWholeFile, why_number(why))) print(file, kWholeFile, why);
}

Findings::Why Findings::why(std::string_view text) {
  Why numbered;
  numbered.number = why_number(text);
  numbered.start = last_why_start_;
  numbered.length = last_why_length_;
  return numbered;
}

void Findings::add(const std::string& file, long line, Why why) {
  if (!seen_before(file, line, why.number)) print(file, line, known_why(why.start, why.length));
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
