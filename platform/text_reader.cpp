#include "text_reader.h"

namespace platform {

namespace {
constexpr int kEndOfFile = -1;
constexpr int kReadError = -2;
constexpr int kNothingPending = -3;
}  // namespace

int TextReader::raw_byte() {
  if (chunk_position_ == chunk_length_) {
    if (failed_) return kReadError;
    if (ended_) return kEndOfFile;
    chunk_length_ = disk_.read(chunk_, 1, kChunk, file_);
    chunk_position_ = 0;
    if (chunk_length_ < kChunk) {
      // A short read is the end of the file or an error; the bytes that did
      // arrive are handed out first, so decide only after them.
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

int TextReader::next_byte() {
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

TextReader::Status TextReader::read_line(char* buffer, std::size_t limit, std::size_t* length) {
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

}  // namespace platform
