#include "text_reader.h"

#include <cstring>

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

std::size_t TextReader::copy_run(char* out, std::size_t room, bool* line_ended) {
  const unsigned char* start = chunk_ + chunk_position_;
  const std::size_t available = chunk_length_ - chunk_position_;
  const std::size_t span = available < room ? available : room;
  const auto* line_feed = static_cast<const unsigned char*>(std::memchr(start, '\n', span));
  std::size_t run = line_feed != nullptr ? static_cast<std::size_t>(line_feed - start) + 1 : span;
  const auto* cr = static_cast<const unsigned char*>(std::memchr(start, '\r', run));
  *line_ended = false;
  if (cr == nullptr) {
    *line_ended = line_feed != nullptr;
  } else if (cr + 1 == line_feed) {
    // The usual DOS line end: the CR goes, the line feed takes its place.
    run = static_cast<std::size_t>(cr - start);
    std::memcpy(out, start, run);
    out[run] = '\n';
    chunk_position_ += run + 2;
    *line_ended = true;
    return run + 1;
  } else {
    // Any other CR is for next_byte to judge; the bytes before it are plain.
    run = static_cast<std::size_t>(cr - start);
  }
  std::memcpy(out, start, run);
  chunk_position_ += run;
  return run;
}

TextReader::Status TextReader::read_line(char* buffer, std::size_t limit, std::size_t* length) {
  std::size_t stored = 0;
  while (stored < limit) {
    if (pending_ == kNothingPending && chunk_position_ < chunk_length_) {
      bool line_ended = false;
      const std::size_t copied = copy_run(buffer + stored, limit - stored, &line_ended);
      stored += copied;
      if (line_ended) break;
      if (copied > 0) continue;
    }
    // A CR, a byte held back after one, or an empty chunk: one byte at a time.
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
