#include "platform/text_reader.h"

#include <cstring>

namespace platform {

bool TextReader::refill() {
  if (ended_ || failed_) return false;
  const std::size_t kept = end_ - position_;
  std::memmove(block_, block_ + position_, kept);
  position_ = 0;
  end_ = kept;
  const std::size_t room = kRoom - kept;
  const std::size_t wanted = room < read_size_ ? room : read_size_;
  const std::size_t got = disk_.read(block_ + kept, 1, wanted, file_);
  end_ += got;
  std::memset(block_ + end_, 0, kScan);
  if (got < wanted) {
    // A short read is the end of the file or an error; the bytes that did
    // arrive are handed out first.
    if (disk_.error(file_)) {
      failed_ = true;
    } else {
      ended_ = true;
    }
  }
  return got > 0;
}

void TextReader::rescan() {
  scan(position_ & ~(kScan - 1));
  line_feeds_ &= ~std::uint64_t{0} << (position_ & (kScan - 1));
}

TextReader::Status TextReader::next_line_searching(std::size_t limit, Line* line) {
  const Status status = next_piece(limit, line);
  rescan();
  return status;
}

TextReader::Status TextReader::next_piece(std::size_t limit, Line* line) {
  if (limit > kLongestLimit) limit = kLongestLimit;
  *line = Line{block_ + position_, 0, false};
  if (limit == 0) return Status::kLine;
  for (;;) {
    const char* start = block_ + position_;
    const std::size_t available = end_ - position_;
    // A line feed within limit + 1 bytes may end the piece: the CR of a CR
    // LF in front of it does not count.
    const std::size_t window = available < limit + 1 ? available : limit + 1;
    const auto* line_feed = static_cast<const char*>(std::memchr(start, '\n', window));
    if (line_feed != nullptr) {
      const auto at = static_cast<std::size_t>(line_feed - start);
      const std::size_t before = at > 0 && start[at - 1] == '\r' ? at - 1 : at;
      if (before + 1 <= limit) {
        *line = Line{start, before, true};
        position_ += at + 1;
        return Status::kLine;
      }
      *line = Line{start, limit, false};
      position_ += limit;
      return Status::kLine;
    }
    // A full piece needs no more bytes, unless its last one is a CR whose
    // line feed may follow.
    if (available > limit || (available == limit && start[limit - 1] != '\r')) {
      *line = Line{start, limit, false};
      position_ += limit;
      return Status::kLine;
    }
    if (!refill()) {
      // Nothing more comes: a CR at the end of a full piece stays in it; a
      // shorter line in progress is the last piece at the end of the file,
      // and after a read error it is not handed out.
      if (end_ - position_ >= limit) {
        *line = Line{block_ + position_, limit, false};
        position_ += limit;
        return Status::kLine;
      }
      if (failed_) {
        // What was read of the line is gone with the error, and so is
        // every later call's chance of a line.
        position_ = end_;
        return Status::kError;
      }
      if (end_ == position_) return Status::kEnd;
      *line = Line{block_ + position_, end_ - position_, false};
      position_ = end_;
      return Status::kLine;
    }
  }
}

TextReader::Status TextReader::read_line(char* buffer, std::size_t limit, std::size_t* length) {
  Line line;
  const Status status = next_line(limit, &line);
  if (status != Status::kLine) {
    buffer[0] = '\0';
    *length = 0;
    return status;
  }
  std::memcpy(buffer, line.text, line.length);
  if (line.line_feed) buffer[line.length] = '\n';
  *length = line.size();
  buffer[*length] = '\0';
  return Status::kLine;
}

}  // namespace platform
