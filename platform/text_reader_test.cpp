#include "platform/text_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/byte_text_reader.h"
#include "tests/support/failing_disk.h"
#include "tests/support/memory_disk.h"
#include "tests/support/repeated_text.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::TextReader;
using test_support::DiskOperation;
using test_support::FailingDisk;
using test_support::MemoryDisk;
using test_support::TempDir;

// Reads every line of `content` with room for `limit` characters.
std::vector<std::string> lines_of(const std::string& content, std::size_t limit) {
  TempDir dir;
  dir.write("text", content);
  platform::RealDisk disk;
  std::FILE* file = disk.open((dir / "text").c_str(), "r");
  TextReader reader(disk, file);
  std::vector<std::string> lines;
  std::vector<char> buffer(limit + 1);
  std::size_t length = 0;
  while (reader.read_line(buffer.data(), limit, &length) == TextReader::Status::kLine) {
    lines.emplace_back(buffer.data(), length);
  }
  disk.close(file);
  return lines;
}

TEST(TextReaderTest, CutsLinesLikeFgetsAfterDroppingTheCrOfCrLf) {
  struct Case {
    std::string content;
    std::size_t limit;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", 10, {}},
      {"one\ntwo\n", 10, {"one\n", "two\n"}},
      {"last line without end", 30, {"last line without end"}},
      {"one\r\ntwo\r\n", 10, {"one\n", "two\n"}},
      // The CR of a CR LF never counts toward the limit.
      {"abcd\r\nef\n", 4, {"abcd", "\n", "ef\n"}},
      {"abc\r\n", 4, {"abc\n"}},
      // A CR elsewhere stays: alone, doubled, at the very end.
      {"a\rb\n", 10, {"a\rb\n"}},
      {"a\r\r\nb", 10, {"a\r\n", "b"}},
      {"end\r", 10, {"end\r"}},
      // Longer lines arrive in pieces of the limit.
      {"abcdefghij\n", 4, {"abcd", "efgh", "ij\n"}},
      // Zero bytes are characters like any other.
      {std::string("a\0b\n", 4), 10, {std::string("a\0b\n", 4)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lines_of(c.content, c.limit), c.lines) << "content: " << c.content;
  }
}

TEST(TextReaderTest, CrLfAcrossTheReadChunkIsStillOneLineFeed) {
  // CR LF across the boundary of a read block: the CR is the last byte of
  // the first read, the line feed the first of the second.
  std::string first;
  while (first.size() < TextReader::kBlock - 1) first += "line of text\n";
  first.resize(TextReader::kBlock - 1);
  const auto lines = lines_of(first + "\r\nnext\n", 254);
  ASSERT_GE(lines.size(), 2u);
  const std::string last_of_first = first.substr(first.rfind('\n') + 1) + "\n";
  EXPECT_EQ(lines[lines.size() - 2], last_of_first);
  EXPECT_EQ(lines.back(), "next\n");
}

TEST(TextReaderTest, AReadErrorIsNotTheEndOfTheFile) {
  TempDir dir;
  dir.write("text", "one\ntwo\n");
  FailingDisk disk;
  disk.fail(DiskOperation::kRead, 1);
  std::FILE* file = disk.open((dir / "text").c_str(), "r");
  TextReader reader(disk, file);
  char buffer[16];
  std::size_t length = 99;
  EXPECT_EQ(reader.read_line(buffer, 15, &length), TextReader::Status::kError);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(reader.read_line(buffer, 15, &length), TextReader::Status::kError);
  disk.close(file);
}

// The line in progress at a read error is gone, whatever a later call asks
// for: a shorter limit must not hand out its first bytes.
TEST(TextReaderTest, AfterAReadErrorEveryLimitGivesTheError) {
  MemoryDisk disk("abcdef\n", 4);
  TextReader reader(disk, disk.file());
  char buffer[16];
  std::size_t length = 99;
  EXPECT_EQ(reader.read_line(buffer, 10, &length), TextReader::Status::kError);
  for (const std::size_t limit : {1, 2, 10}) {
    EXPECT_EQ(reader.read_line(buffer, limit, &length), TextReader::Status::kError) << limit;
    EXPECT_EQ(length, 0u);
  }
}

// Every call of both readers on `content` with room for `limit`, the read
// failing at byte `error_at` (npos: never), until both have ended; each call
// must give the same status, length and bytes. The reader asks for
// `read_size` bytes at a time.
void expect_same_lines(const std::string& content, std::size_t limit, std::size_t error_at,
                       std::size_t read_size = TextReader::kBlock) {
  MemoryDisk fast_disk(content, error_at);
  MemoryDisk oracle_disk(content, error_at);
  TextReader fast(fast_disk, fast_disk.file(), read_size);
  test_support::ByteTextReader oracle(oracle_disk, oracle_disk.file());
  std::vector<char> got(limit + 1, '#');
  std::vector<char> want(limit + 1, '#');
  // One call past the end: an ended or failed reader stays that way.
  for (int calls_after_end = 0; calls_after_end < 2;) {
    std::size_t got_length = 99;
    std::size_t want_length = 99;
    const auto status = fast.read_line(got.data(), limit, &got_length);
    const auto expected = oracle.read_line(want.data(), limit, &want_length);
    ASSERT_EQ(status, expected);
    ASSERT_EQ(got_length, want_length);
    ASSERT_EQ(std::string(got.data(), got_length + 1), std::string(want.data(), want_length + 1));
    if (status != TextReader::Status::kLine) ++calls_after_end;
  }
}

// Whether a piece starting with `first` is wanted, for next_line_starting():
// some letters, and a CR and a zero byte, which may also begin a piece.
bool wanted_first(char first) {
  return first == 'a' || first == 'n' || first == 'l' || first == 'x' || first == '\r' ||
         first == '\0';
}

// The same with next_line_starting(): the pieces it hands out must be those
// of the byte-by-byte reader that hold characters and start with a wanted
// one, and it must end as that reader ends.
void expect_same_wanted_lines(const std::string& content, std::size_t limit, std::size_t error_at,
                              std::size_t read_size = TextReader::kBlock) {
  MemoryDisk fast_disk(content, error_at);
  MemoryDisk oracle_disk(content, error_at);
  TextReader fast(fast_disk, fast_disk.file(), read_size);
  test_support::ByteTextReader oracle(oracle_disk, oracle_disk.file());
  std::vector<char> want(limit + 1, '#');
  for (int calls_after_end = 0; calls_after_end < 2;) {
    TextReader::Line got;
    const auto status = fast.next_line_starting(limit, wanted_first, &got);
    std::size_t want_length = 0;
    auto expected = TextReader::Status::kLine;
    std::size_t characters = 0;
    for (;;) {
      expected = oracle.read_line(want.data(), limit, &want_length);
      if (expected != TextReader::Status::kLine) break;
      const bool line_feed = want_length > 0 && want[want_length - 1] == '\n';
      characters = want_length - (line_feed ? 1 : 0);
      if (characters > 0 && wanted_first(want[0])) break;
    }
    ASSERT_EQ(status, expected);
    if (status != TextReader::Status::kLine) {
      ++calls_after_end;
      continue;
    }
    ASSERT_EQ(std::string(got.text, got.length), std::string(want.data(), characters));
    ASSERT_EQ(got.size(), want_length);
  }
}

TEST(TextReaderTest, GivesTheLinesOfTheByteByByteReaderAtEveryLimitAndReadError) {
  const std::vector<std::string> inputs = {
      "",
      "\n",
      "\r",
      "\r\n",
      "\n\r",
      "\r\r\n\n",
      "one\ntwo\n",
      "one\r\ntwo\r\n",
      "no line feed at the end",
      "ends in a lone CR\r",
      "ends in CR CR\r\r",
      "a\rb\rc\r\n",
      "\r\r\r\r",
      "mixed\r\n\nlines\n\r\nand\rends",
      std::string("zero\0bytes\0\r\n\0\n\0", 16),
      std::string("\0\r\0\n", 4),
      "a long line that the smaller limits cut into many pieces\r\nshort\r\n",
      "; passed over\n\nlines\r\n; and a long one passed over, then\nx\r\n\r\nnext\n",
      // Line feeds and CRs on each side of the 64-byte steps in which line
      // feeds are looked for.
      std::string(63, 'x') + "\n" + std::string(62, 'y') + "\r\n" + std::string(64, 'z') +
          "\n\r\n" + std::string(127, 'w') + "\r" + std::string(3, '\n'),
  };
  for (const std::string& input : inputs) {
    for (std::size_t limit = 1; limit <= input.size() + 2; ++limit) {
      for (std::size_t error_at = 0; error_at <= input.size() + 1; ++error_at) {
        SCOPED_TRACE(testing::Message() << "input \"" << input << "\" limit " << limit
                                        << " read error at " << error_at);
        expect_same_lines(input, limit, error_at > input.size() ? std::string::npos : error_at);
        if (HasFatalFailure()) return;
        expect_same_wanted_lines(input, limit,
                                 error_at > input.size() ? std::string::npos : error_at);
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST(TextReaderTest, GivesTheLinesOfTheByteByByteReaderAcrossTheReadChunk) {
  // The CR or line feed falls on each side of the boundary between two
  // reads, of a size that keeps the inputs short: longer than the middle
  // limits, shorter than the longest.
  constexpr std::size_t kChunk = 512;
  std::vector<std::string> inputs;
  const std::vector<std::string> tails = {"\r\n", "\r",     "\rx\n",
                                          "\n",   "\r\r\n", std::string("\0\r\n", 3)};
  for (const std::string& tail : tails) {
    for (std::size_t before : {kChunk - 3, kChunk - 2, kChunk - 1, kChunk, kChunk + 1}) {
      inputs.push_back(test_support::repeat_to_size("line of text\n", before) + tail + "next\r\n");
    }
  }
  inputs.push_back(test_support::repeat_to_size("a\r\n", kChunk));  // ends exactly at the boundary
  inputs.push_back(test_support::repeat_to_size("a\r\n", kChunk - 1) +
                   "\r");  // lone CR as the last byte
  inputs.push_back(
      test_support::repeat_to_size("CR\rLF\nCR LF\r\n", 3 * kChunk));  // several chunks
  for (const std::string& input : inputs) {
    for (std::size_t limit : {std::size_t{1}, std::size_t{2}, std::size_t{253}, std::size_t{254},
                              std::size_t{255}, TextReader::kLongestLimit}) {
      for (std::size_t error_at : {kChunk - 1, kChunk, kChunk + 1, std::string::npos}) {
        SCOPED_TRACE(testing::Message() << "input of " << input.size() << " bytes, limit " << limit
                                        << ", read error at " << error_at);
        expect_same_lines(input, limit, error_at, kChunk);
        if (HasFatalFailure()) return;
        expect_same_wanted_lines(input, limit, error_at, kChunk);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Lines of every length around the sixteen-byte steps, with a zero byte at
// every place or none, the last ones ending at the end of a read block and
// of the file: the copy must stop at the first zero byte, or take the whole
// piece, and hold exactly those characters. The first word ends at the zero,
// or at the byte next to a letter that is none, or runs to the piece's end
// (and no further, whatever follows).
TEST(TextReaderTest, CopiesStopAtZeroBytesAndFirstWordsAtNonLettersAtEveryPlace) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // The bytes on either side of each range of letters, in either case.
  static const char kNextToLetters[] = {'@', '[', '`', '{', '\xC1', '\xE1', '\xFF'};
  std::vector<std::string> lines;
  for (std::size_t length = 0; length <= 40; ++length) {
    lines.emplace_back(length, 'x');
    for (std::size_t at = 0; at < length; ++at) {
      std::string line(length, ' ');
      for (std::size_t k = 0; k < length; ++k) line[k] = "AZazQq"[k % 6];  // the range's ends
      line[at] = kNextToLetters[at % sizeof kNextToLetters];
      lines.push_back(line);
    }
    for (std::size_t zero = 0; zero < length; ++zero) {
      std::string line(length, 'x');
      line[zero] = '\0';
      line[length - 1 - (length - 1 - zero) / 2] = '\0';  // a second zero after it, or the same
      lines.push_back(line);
    }
  }
  lines.emplace_back(300, 'x');  // cut by the limit, with letters behind the piece
  std::string content;
  for (const std::string& line : lines) content += line + "\n";
  const std::string padding =
      test_support::repeat_to_size("pad\n", TextReader::kBlock - content.size());
  for (const std::string& whole : {content, padding + content, content + content.substr(0, 30)}) {
    MemoryDisk disk(whole);
    TextReader reader(disk, disk.file());
    std::size_t line_number = 0;
    TextReader::Line piece;
    while (reader.next_line(254, &piece) == TextReader::Status::kLine) {
      const std::string text(piece.text, piece.length);
      ASSERT_EQ(TextReader::leading_letters(piece),
                std::min(text.find_first_not_of(kLetters), text.size()))
          << line_number;
      for (std::size_t start = 0; start <= piece.length && start < 3; ++start) {
        std::vector<char> copy(piece.length - start + TextReader::kCopySlack, '#');
        const std::size_t copied = TextReader::copy_before_zero(piece, start, copy.data());
        const std::string after = text.substr(start);
        ASSERT_EQ(copied, std::min(after.find('\0'), after.size())) << line_number;
        ASSERT_EQ(std::string(copy.data(), copied), after.substr(0, copied)) << line_number;
      }
      ++line_number;
    }
  }
}

}  // namespace
