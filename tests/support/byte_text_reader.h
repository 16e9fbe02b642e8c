// The reference line reader: one byte per step, 4 KiB reads. Slow but
// plain enough to trust; the tests and a fuzz target hold platform::TextReader
// to every line, length and status this one gives for the same bytes.
#pragma once

#include <cstddef>
#include <cstdio>

#include "platform/disk.h"
#include "platform/text_reader.h"

namespace test_support {

class ByteTextReader {
 public:
  using Status = platform::TextReader::Status;

  ByteTextReader(platform::Disk& disk, std::FILE* file) : disk_(disk), file_(file) {}

  Status read_line(char* buffer, std::size_t limit, std::size_t* length) {
    std::size_t stored = 0;
    while (stored < limit) {
      const int byte = next_byte();
      if (byte == kReadError) {
        buffer[0] = '\0';
        *length = 0;
        return Status::kError;
      }
      if (byte == kEndOfFile) break;
      buffer[stored++] = static_cast<char>(byte);
      if (byte == '\n') break;
    }
    buffer[stored] = '\0';
    *length = stored;
    return stored == 0 && limit > 0 ? Status::kEnd : Status::kLine;
  }

 private:
  static constexpr int kEndOfFile = -1;
  static constexpr int kReadError = -2;
  static constexpr int kNothingPending = -3;
  static constexpr std::size_t kChunk = 4096;

  int raw_byte() {
    if (chunk_position_ == chunk_length_) {
      if (failed_) return kReadError;
      if (ended_) return kEndOfFile;
      chunk_length_ = disk_.read(chunk_, 1, kChunk, file_);
      chunk_position_ = 0;
      if (chunk_length_ < kChunk) {
        if (disk_.error(file_)) {
          failed_ = true;
        } else {
          ended_ = true;
        }
      }
      if (chunk_length_ == 0) return failed_ ? kReadError : kEndOfFile;
    }
    return chunk_[chunk_position_++];
  }

  // CR LF becomes LF; the byte read ahead after any other CR is kept.
  int next_byte() {
    int byte;
    if (pending_ != kNothingPending) {
      byte = pending_;
      pending_ = kNothingPending;
    } else {
      byte = raw_byte();
    }
    if (byte != '\r') return byte;
    const int after = raw_byte();
    if (after == '\n') return '\n';
    pending_ = after;
    return '\r';
  }

  platform::Disk& disk_;
  std::FILE* file_;
  unsigned char chunk_[kChunk] = {};
  std::size_t chunk_length_ = 0;
  std::size_t chunk_position_ = 0;
  int pending_ = kNothingPending;
  bool failed_ = false;
  bool ended_ = false;
};

}  // namespace test_support
