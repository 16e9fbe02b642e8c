/*
 * Prints each distinct finding as soon as it arrives and remembers it as a line number and a why
 * number instead of its text. Both forms of add go through seen_before, which turns the why into a
 * number, picks the file's entries and searches their runs; print is reached only for a finding
 * that was not there. The last file and the last why are kept as shortcuts, because neighbouring
 * findings tend to share them. Entries are appended in reading order, and closed runs are merged
 * so that a file read many times stays quick to search.
 */
#include "cvtool/findings.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/console_output.h"

namespace cvtool {

namespace {

// Eight bytes at a time: the texts are short.
std::uint64_t text_hash(std::string_view text) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  // Starting from the length keeps texts of zero bytes apart: from 0 they would all hash to 0.
  std::uint64_t hash = text.size();
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    // Copied because the text may start at any address. The word depends on the machine's byte
    // order, which is harmless as hashes stay in memory.
    std::memcpy(&word, text.data() + at, 8);
    hash = (hash ^ word) * kMultiplier;
    // A product carries changes only towards higher bits; the shift brings them back down for the
    // next round.
    hash ^= hash >> 29;
  }
  for (; at < text.size(); ++at) {
    hash = (hash ^ static_cast<unsigned char>(text[at])) * kMultiplier;
  }
  // The table index is taken from the low bits, so the high half is folded into them.
  return hash ^ (hash >> 32);
}

}  // namespace

void Findings::add(const std::string& file, long line, std::string_view why) {
  if (!seen_before(file, line, why)) print(file, line, why);
}

void Findings::add(const std::string& file, std::string_view why) {
  if (!seen_before(file, kWholeFile, why)) print(file, kWholeFile, why);
}

bool Findings::seen_before(const std::string& file, long line, std::string_view why) {
  const std::uint32_t number = why_number(why);
  FileFindings& of = findings_of(file);
  std::vector<Entry>& entries = of.entries;
  const auto by_line = [](const Entry& entry, long wanted) { return entry.line < wanted; };
  // Each run holds ascending lines; the findings of one line lie together.
  const auto in_run = [&](std::size_t start, std::size_t end) {
    auto at = std::lower_bound(entries.begin() + static_cast<std::ptrdiff_t>(start),
                               entries.begin() + static_cast<std::ptrdiff_t>(end), line, by_line);
    for (; at != entries.begin() + static_cast<std::ptrdiff_t>(end) && at->line == line; ++at) {
      if (at->why == number) return true;
    }
    return false;
  };
  // The last closed run ends where the open run starts.
  for (std::size_t run = 0; run < of.run_starts.size(); ++run) {
    const std::size_t end = run + 1 < of.run_starts.size() ? of.run_starts[run + 1] : of.open_run;
    if (in_run(of.run_starts[run], end)) return true;
  }
  if (of.open_run < entries.size() && entries.back().line > line) {
    // The lines start again from further up: a new reading of the file.
    if (in_run(of.open_run, entries.size())) return true;
    // The old start is saved before open_run moves, and merging comes last because it takes
    // open_run as the end of the last closed run.
    of.run_starts.push_back(of.open_run);
    of.open_run = entries.size();
    merge_runs(of);
  } else {
    // The line is the open run's last or a later one: only its own
    // findings so far can be the same.
    for (std::size_t at = entries.size(); at > of.open_run && entries[at - 1].line == line; --at) {
      if (entries[at - 1].why == number) return true;
    }
  }
  entries.push_back(Entry{line, number});
  return false;
}

// Called when the open run is still empty. Closed runs of 4 and 2 entries merge, since 4 is not
// above 2 * 2, while 5 and 2 stay apart. Each closed run is thus more than twice as long as the
// next, which keeps their number logarithmic.
void Findings::merge_runs(FileFindings& of) {
  std::vector<std::size_t>& starts = of.run_starts;
  const auto by_line = [](const Entry& a, const Entry& b) { return a.line < b.line; };
  while (starts.size() >= 2) {
    const std::size_t last = starts.back();
    const std::size_t before = starts[starts.size() - 2];
    if (last - before > 2 * (of.open_run - last)) break;
    std::inplace_merge(of.entries.begin() + static_cast<std::ptrdiff_t>(before),
                       of.entries.begin() + static_cast<std::ptrdiff_t>(last),
                       of.entries.begin() + static_cast<std::ptrdiff_t>(of.open_run), by_line);
    starts.pop_back();
  }
}

Findings::FileFindings& Findings::findings_of(const std::string& file) {
  // An index is kept, not a pointer, because files_ moves its elements when it grows. The returned
  // reference likewise holds only until the next file is added.
  if (last_file_ < files_.size() && files_[last_file_].file == file) return files_[last_file_];
  for (std::size_t at = 0; at < files_.size(); ++at) {
    if (files_[at].file == file) {
      last_file_ = at;
      return files_[at];
    }
  }
  last_file_ = files_.size();
  FileFindings& added = files_.emplace_back();
  added.file = file;
  return added;
}

std::uint32_t Findings::why_number(std::string_view why) {
  // Without the count test, an empty why would match before any number was given out.
  if (why_count_ != 0 && why.size() == last_why_length_ &&
      std::memcmp(whys_.data() + last_why_start_, why.data(), why.size()) == 0) {
    return last_why_;
  }
  // Kept at most half full, so that a search ends soon at an empty slot.
  if (2 * (why_count_ + 1) > why_slots_.size()) {
    // Sizes start at 64 and double, so they stay powers of two and the masks below work as a
    // remainder. The 33rd why makes 66 > 64 and grows the table to 128.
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
    // Equal hashes do not prove equal texts, so length and bytes decide.
    if (slot.hash == hash && slot.length == why.size() &&
        std::memcmp(whys_.data() + slot.start, why.data(), why.size()) == 0) {
      break;
    }
  }
  if (!why_slots_[at].used) {
    // The start is the size of whys_ before the text is appended, so the slot is filled first.
    why_slots_[at] = WhySlot{hash, whys_.size(), why.size(), why_count_++, true};
    whys_ += why;
  }
  const WhySlot& found = why_slots_[at];
  last_why_start_ = found.start;
  last_why_length_ = found.length;
  last_why_ = found.number;
  return found.number;
}

void Findings::print(const std::string& file, long line, std::string_view why) {
  // Enough for a 64-bit long, which takes at most 20 characters with its sign.
  char number[24];
  std::size_t number_length = 0;
  if (line != kWholeFile) {
    const auto written = std::to_chars(number, number + sizeof number, line);
    number_length = static_cast<std::size_t>(written.ptr - number);
  }
  const std::size_t size =
      file.size() + 1 + number_length + (line != kWholeFile ? 1 : 0) + 1 + why.size() + 1;
  // The buffer only grows, so it may be longer than this line; the write below takes size, not the
  // buffer's length.
  if (text_.size() < size) text_.resize(size);
  char* at = text_.data();
  std::memcpy(at, file.data(), file.size());
  at += file.size();
  *at++ = ':';
  if (line != kWholeFile) {
    std::memcpy(at, number, number_length);
    at += number_length;
    *at++ = ':';
  }
  *at++ = ' ';
  std::memcpy(at, why.data(), why.size());
  at += why.size();
  *at++ = '\n';
  platform::write_unshared(out_, text_.data(), size);
  ++printed_;
}

// The limit counts bytes of the input, so a control character counts as one though it prints as
// four, such as \x0A. Bytes from 0x80 up pass unchanged, and the unsigned cast keeps them from
// testing as below 0x20.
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
