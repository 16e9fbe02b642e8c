// Line-by-line reading of a text file in DOS text mode: the CR of a CR LF
// pair is dropped as the bytes come in, before a line is cut to its limit, so
// it never counts toward a line's length. A CR anywhere else stays.
//
// Lines are handed out as views into the reader's block, with no copy: most
// lines of a configuration or a language source are passed over, and only
// what a program keeps is ever copied out of the block.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/ascii.h"
#include "platform/disk.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace platform {

class TextReader {
 public:
  enum class Status { kLine, kEnd, kError };

  // One piece of a line, as fgets() with room for a limit of characters
  // would store it, but in place: the characters before its line feed, and
  // whether the piece ends with one (a LF, or a CR LF, of the file).
  struct Line {
    const char* text = nullptr;
    std::size_t length = 0;  // characters in `text`, zero bytes of the file included
    bool line_feed = false;  // the line ends here; the line feed is not in `text`
    // The characters of the piece with its line feed, as fgets() counts them.
    std::size_t size() const { return length + (line_feed ? 1 : 0); }
  };

  // The longest limit a caller may ask for.
  static constexpr std::size_t kLongestLimit = 4096;

  // Bytes asked of the file in one read: large enough that reading costs one
  // call per many lines, small enough to stay in the processor's cache
  // while its lines are handed out.
  static constexpr std::size_t kBlock = 128 * 1024;

  // `read_size` bytes (1 to kBlock) are asked of the file in one read: a
  // test crosses the boundary between two reads with a short file that way.
  TextReader(Disk& disk, std::FILE* file, std::size_t read_size = kBlock)
      : disk_(disk), file_(file), read_size_(std::clamp<std::size_t>(read_size, 1, kBlock)) {
    // Nothing read yet: no line feed in the bytes that the first look sees.
    std::memset(block_, 0, kScan);
  }

  // The next piece of at most `limit` characters, its line feed counted; the
  // rest of a longer line comes with the next call. The view stays valid
  // until the next call. kEnd: nothing was left to read. kError: the file
  // could not be read; what was read of the line is not handed out.
  Status next_line(std::size_t limit, Line* line) {
    // Most lines end at a line feed whose bit is known already, or lies in
    // the next kScan bytes: they cost a bit search and no call.
    if (limit != 0 && limit <= kLongestLimit) {
      for (;;) {
        if (line_feeds_ != 0) {
          const std::size_t line_feed =
              scanned_ + static_cast<std::size_t>(std::countr_zero(line_feeds_));
          if (line_feed - position_ > limit) break;
          take_line(line_feed, limit, line);
          return Status::kLine;
        }
        const std::size_t next = scanned_ + kScan;
        if (next >= end_ || next - position_ > limit) break;
        scan(next);
      }
    }
    return next_line_searching(limit, line);
  }

  // The next piece, as next_line() would hand it out, that holds characters
  // and whose first one `wanted(char)` accepts; every piece before it is
  // passed over, most of them by their line feed's bit alone. A read error
  // is kError however many pieces were passed over before it.
  template <typename FirstCharacterTest>
  Status next_line_starting(std::size_t limit, FirstCharacterTest wanted, Line* line) {
    for (;;) {
      if (limit != 0 && limit <= kLongestLimit) {
        // Kept in registers while pieces are passed over, and stored back
        // before a piece is handed out or searched for.
        std::size_t position = position_;
        std::size_t scanned = scanned_;
        std::uint64_t line_feeds = line_feeds_;
        for (;;) {
          if (line_feeds != 0) {
            const std::size_t line_feed =
                scanned + static_cast<std::size_t>(std::countr_zero(line_feeds));
            if (line_feed - position > limit) break;
            if (line_feed != position && wanted(block_[position])) {
              position_ = position;
              scanned_ = scanned;
              line_feeds_ = line_feeds;
              take_line(line_feed, limit, line);
              if (line->length != 0) return Status::kLine;
              position = position_;
              line_feeds = line_feeds_;
              continue;
            }
            // The piece and, when the limit cuts the line, the rest of it
            // (which is empty then): none of it is wanted.
            position = line_feed + 1;
            line_feeds &= line_feeds - 1;
            continue;
          }
          scanned += kScan;
          if (scanned >= end_ || scanned - position > limit) {
            scanned -= kScan;
            break;
          }
          line_feeds = line_feeds_at(scanned);
        }
        position_ = position;
        scanned_ = scanned;
        line_feeds_ = line_feeds;
      }
      const Status status = next_line_searching(limit, line);
      if (status != Status::kLine || (line->length != 0 && wanted(line->text[0]))) return status;
    }
  }

  // How many characters at the start of `piece` (handed out by a reader, and
  // still valid) are ASCII letters, as platform::is_letter tells them: the
  // first word of a line.
  static std::size_t leading_letters(const Line& piece) {
    return before_first<Stop::kNonLetter>(piece.text, piece.length, nullptr);
  }

  // Room that copy_before_zero() may write behind what it copies.
  static constexpr std::size_t kCopySlack = 16;

  // Copies the characters of `piece` (handed out by a reader, and still
  // valid) from `start` on up to its first zero byte, or all of them, to
  // `to`, which holds piece.length - start + kCopySlack bytes; returns how
  // many characters it copied.
  static std::size_t copy_before_zero(const Line& piece, std::size_t start, char* to) {
    return before_first<Stop::kZero>(piece.text + start, piece.length - start, to);
  }

  // The same piece copied: up to `limit` characters and a zero byte in
  // `buffer` (which holds limit + 1 bytes); `length` counts the characters.
  Status read_line(char* buffer, std::size_t limit, std::size_t* length);

 private:
  // Line feeds are looked for this many bytes at a time, one bit each.
  static constexpr std::size_t kScan = 64;

  // The characters that before_first() stops at.
  enum class Stop { kZero, kNonLetter };

  static bool stops_at(Stop stop, char c) {
    return stop == Stop::kZero ? c == '\0' : !is_letter(c);
  }

#if defined(__SSE2__) || defined(_M_X64)
  // A bit for each of the sixteen bytes that stops.
  static unsigned stops_among(Stop stop, __m128i sixteen) {
    if (stop == Stop::kZero) {
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, _mm_setzero_si128())));
    }
    // A byte with bit 5 set, less 'a', is below 26 for a letter alone.
    const __m128i offset =
        _mm_sub_epi8(_mm_or_si128(sixteen, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i letters = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(25)), offset);
    return ~static_cast<unsigned>(_mm_movemask_epi8(letters)) & 0xFFFFu;
  }
#endif

  // The characters among the `available` at `from` before the first that
  // `kStop` names, copied to `to` unless it is null (with up to kCopySlack
  // bytes more). Sixteen bytes at a time: the bytes behind a piece in the
  // block are the file's next ones or zeros, and may be read.
  template <Stop kStop>
  static std::size_t before_first(const char* from, std::size_t available, char* to) {
#if defined(__SSE2__) || defined(_M_X64)
    static_assert(kCopySlack >= 16 && kScan >= 16);
    for (std::size_t at = 0; at < available; at += 16) {
      const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
      if (to != nullptr) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), sixteen);
      const unsigned stops = stops_among(kStop, sixteen);
      if (stops != 0) {
        const std::size_t length = at + static_cast<std::size_t>(std::countr_zero(stops));
        return length < available ? length : available;
      }
    }
    return available;
#else
    std::size_t length = 0;
    for (; length < available && !stops_at(kStop, from[length]); ++length) {
      if (to != nullptr) to[length] = from[length];
    }
    return length;
#endif
  }
  // A piece that the block cut in two is moved to the front with its start;
  // the room behind the block takes that much more.
  static constexpr std::size_t kRoom = kBlock + kLongestLimit + 1;

  // Hands out the piece that ends with the line feed at `line_feed`, which
  // lies within limit + 1 bytes of the position: the line, or, when the line
  // is longer than the limit, its first `limit` characters. The CR of a CR
  // LF in front of it does not count.
  void take_line(std::size_t line_feed, std::size_t limit, Line* line) {
    const char* start = block_ + position_;
    const std::size_t at = line_feed - position_;
    const std::size_t before = at > 0 && start[at - 1] == '\r' ? at - 1 : at;
    if (before + 1 <= limit) {
      *line = Line{start, before, true};
      position_ = line_feed + 1;
      line_feeds_ &= line_feeds_ - 1;
    } else {
      *line = Line{start, limit, false};
      position_ += limit;
    }
  }

  // next_line() when the line feed is not known to lie within the piece:
  // reads more of the file, or hands out a piece without one.
  Status next_line_searching(std::size_t limit, Line* line);
  // The piece as the line feed is looked for byte by byte.
  Status next_piece(std::size_t limit, Line* line);

  // Takes the line feeds of the kScan bytes at `offset` (a multiple of
  // kScan, at or behind the position) into line_feeds_, bit 0 for the first
  // byte.
  void scan(std::size_t offset) {
    scanned_ = offset;
    line_feeds_ = line_feeds_at(offset);
  }

  // The line feeds of the kScan bytes at `offset`, one bit each.
  std::uint64_t line_feeds_at(std::size_t offset) const {
    const char* bytes = block_ + offset;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i line_feed = _mm_set1_epi8('\n');
    std::uint64_t bits = 0;
    for (int part = 0; part < 4; ++part) {
      const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
      const auto found =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, line_feed)));
      bits |= std::uint64_t{found} << (16 * part);
    }
    return bits;
#else
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < kScan; ++i) bits |= std::uint64_t{bytes[i] == '\n'} << i;
    return bits;
#endif
  }

  // After the position moved by other means than take_line(): the bits of
  // the kScan bytes that hold it, those before it cleared.
  void rescan();

  // Moves what is left of the block to its start and reads more behind it;
  // false when nothing more can come (end of file or a read error).
  bool refill();

  Disk& disk_;
  std::FILE* file_;
  std::size_t read_size_;
  std::size_t position_ = 0;  // the first byte not yet handed out
  std::size_t end_ = 0;       // behind the last byte read
  // One bit for each line feed among the kScan bytes from `scanned_` (a
  // multiple of kScan) that lies at or after the position, which is never
  // before `scanned_` nor more than kScan bytes after it. The bytes behind
  // end_ are zeros, so no bit stands for a byte not read.
  std::size_t scanned_ = 0;
  std::uint64_t line_feeds_ = 0;
  bool ended_ = false;
  bool failed_ = false;
  // The zeros behind end_ take a whole kScan bytes beyond the room.
  char block_[kRoom + kScan];
};

}  // namespace platform
