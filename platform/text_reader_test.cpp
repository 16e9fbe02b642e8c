#include "text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failing_disk.h"
#include "temp_dir.h"

namespace {

using platform::TextReader;
using test_support::DiskOperation;
using test_support::FailingDisk;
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
  // 4095 characters, then CR LF across the 4096-byte boundary of a read.
  const std::string first(4095, 'x');
  const auto lines = lines_of(first + "\r\nnext\n", 5000);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], first + "\n");
  EXPECT_EQ(lines[1], "next\n");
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

}  // namespace
