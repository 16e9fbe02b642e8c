#include "platform/console_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using test_support::read_file;
using test_support::TempDir;

// One stream written with write_unshared (or straight into its room), one
// with fwrite, side by side.
class StreamPair {
 public:
  StreamPair(const TempDir& dir, int mode, std::size_t buffer_size)
      : unshared_path_(dir / "unshared"), reference_path_(dir / "reference") {
    unshared_ = std::fopen(unshared_path_.c_str(), "wb");
    reference_ = std::fopen(reference_path_.c_str(), "wb");
    if (unshared_ == nullptr || reference_ == nullptr) throw std::runtime_error("fopen failed");
    // A buffer of exactly the size given, so that a byte written past it
    // shows under the address sanitizer.
    if (mode == _IONBF) {
      std::setvbuf(unshared_, nullptr, _IONBF, 0);
      std::setvbuf(reference_, nullptr, _IONBF, 0);
    } else if (buffer_size != 0) {
      unshared_buffer_.resize(buffer_size);
      reference_buffer_.resize(buffer_size);
      std::setvbuf(unshared_, unshared_buffer_.data(), mode, buffer_size);
      std::setvbuf(reference_, reference_buffer_.data(), mode, buffer_size);
    }
  }
  ~StreamPair() {
    if (unshared_ != nullptr) std::fclose(unshared_);
    if (reference_ != nullptr) std::fclose(reference_);
  }
  StreamPair(const StreamPair&) = delete;
  StreamPair& operator=(const StreamPair&) = delete;

  void write(const std::string& text) {
    platform::write_unshared(unshared_, text.data(), text.size());
    std::fwrite(text.data(), 1, text.size(), reference_);
  }
  // As a finding is printed: into the stream's room where it shows one,
  // else through write_unshared. Whether it showed one.
  bool write_in_room(const std::string& text) {
    char* const room = platform::unshared_room(unshared_, text.size());
    if (room != nullptr) {
      if (!text.empty()) std::memcpy(room, text.data(), text.size());
      platform::unshared_written(unshared_, room + text.size());
    } else {
      platform::write_unshared(unshared_, text.data(), text.size());
    }
    std::fwrite(text.data(), 1, text.size(), reference_);
    return room != nullptr;
  }
  void put(const std::string& text) {
    std::fputs(text.c_str(), unshared_);
    std::fputs(text.c_str(), reference_);
  }
  // What has reached each file so far.
  std::string unshared_file() const { return read_file(unshared_path_); }
  std::string reference_file() const { return read_file(reference_path_); }
  void flush() {
    std::fflush(unshared_);
    std::fflush(reference_);
  }

 private:
  std::string unshared_path_;
  std::string reference_path_;
  std::vector<char> unshared_buffer_;
  std::vector<char> reference_buffer_;
  std::FILE* unshared_ = nullptr;
  std::FILE* reference_ = nullptr;
};

struct Mode {
  const char* name;
  int mode;
  std::size_t buffer_size;  // 0: the C library's own
};
const Mode kModes[] = {
    {"fully buffered, 16 bytes", _IOFBF, 16},
    {"fully buffered, the library's size", _IOFBF, 0},
    {"line-buffered, 16 bytes", _IOLBF, 16},
    {"unbuffered", _IONBF, 0},
};

// Bytes written past the stream's own functions must reach the file when
// fwrite's would, in the order they were written, whatever the buffering:
// a line-buffered stream (a terminal) still shows each line as it ends, and
// a full buffer is never written past.
TEST(ConsoleOutputTest, WriteUnsharedReachesTheFileExactlyAsFwriteDoes) {
  enum class Way { kUnshared, kRoom, kFputs };
  struct Step {
    Way way;
    std::string text;
  };
  const std::vector<Step> steps = {
      {Way::kUnshared, "Too many"},  // into an empty buffer
      {Way::kUnshared, ""},
      {Way::kUnshared, " addresses\n"},
      {Way::kFputs, "Illegal zone: 7\n"},
      {Way::kRoom, "x"},
      {Way::kFputs, "half a line"},  // left in a line-buffered stream's buffer
      {Way::kRoom, "0123456789abcde"},
      {Way::kUnshared, "f\n"},
      {Way::kRoom, std::string(40, 'L') + "\n"},  // longer than the buffer
      {Way::kFputs, "abc"},
      {Way::kRoom, ""},
      {Way::kUnshared, "0123456789abc"},  // fills a 16-byte buffer exactly
      {Way::kRoom, "d"},
      {Way::kRoom, "end\n"},
  };
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(mode.name);
    TempDir dir;
    StreamPair streams(dir, mode.mode, mode.buffer_size);
    std::string everything;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("after step " + std::to_string(i));
      switch (steps[i].way) {
        case Way::kUnshared: streams.write(steps[i].text); break;
        case Way::kRoom: streams.write_in_room(steps[i].text); break;
        case Way::kFputs: streams.put(steps[i].text); break;
      }
      everything += steps[i].text;
      EXPECT_EQ(streams.unshared_file(), streams.reference_file());
    }
    streams.flush();
    EXPECT_EQ(streams.unshared_file(), everything);
    EXPECT_EQ(streams.reference_file(), everything);
  }
}

// Every length of write after every amount the buffer holds already: the
// room is counted right to the last byte, and a fully buffered stream shows
// its room wherever the C library lets a program write there.
TEST(ConsoleOutputTest, WriteUnsharedFillsTheBufferToTheLastByteAndNoFurther) {
  for (const bool in_room : {false, true}) {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(std::string(mode.name) + (in_room ? ", into the room" : ""));
      TempDir dir;
      StreamPair streams(dir, mode.mode, mode.buffer_size);
      std::string everything;
      for (std::size_t held = 0; held <= 16; ++held) {
        for (std::size_t length = 0; length <= 20; ++length) {
          SCOPED_TRACE("held " + std::to_string(held) + ", length " + std::to_string(length));
          streams.flush();
          const std::string before(held, 'h');
          const std::string text(length, static_cast<char>('a' + length % 26));
          streams.put(before);
          if (!in_room) {
            streams.write(text);
          } else {
            const bool roomy = streams.write_in_room(text);
            if (mode.mode != _IOFBF) {
              EXPECT_FALSE(roomy);
            }
            // A flushed buffer of 16 bytes holds `held` of them now.
            if (mode.mode == _IOFBF && mode.buffer_size == 16) {
              if (roomy) {
                EXPECT_LE(held + length, 16u);
              }
#if defined(__GLIBC__)
              if (held > 0 && length > 0 && held + length <= 16) {
                EXPECT_TRUE(roomy);
              }
#endif
            }
          }
          everything += before + text;
          EXPECT_EQ(streams.unshared_file(), streams.reference_file());
        }
      }
      streams.flush();
      EXPECT_EQ(streams.unshared_file(), everything);
    }
  }
}

}  // namespace
