// A stdio stream whose text a test can read back: the programs print to a
// FILE*, and tests hand them one of these in place of stdout or stderr.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

namespace test_support {

class CapturedStream {
 public:
  CapturedStream() : file_(std::tmpfile()) {
    if (file_ == nullptr) throw std::runtime_error("tmpfile failed");
  }
  ~CapturedStream() { std::fclose(file_); }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  std::FILE* get() const { return file_; }
  // Everything printed so far.
  std::string text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string result;
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file_)) > 0) result.append(chunk, n);
    return result;
  }

 private:
  std::FILE* file_;
};

}  // namespace test_support
