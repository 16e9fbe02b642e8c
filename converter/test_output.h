// Test-only helpers: a stream whose text a test can read back, and a
// working directory of the test's own for code that opens relative paths.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "temp_dir.h"

namespace converter::testing {

class CapturedStream {
 public:
  CapturedStream() : file_(std::tmpfile()) {
    if (file_ == nullptr) throw std::runtime_error("tmpfile failed");
  }
  ~CapturedStream() { std::fclose(file_); }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  std::FILE* get() const { return file_; }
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

// Makes a fresh TempDir the working directory while it lives.
class WorkingFolder {
 public:
  WorkingFolder() {
    char* previous = ::getcwd(nullptr, 0);
    previous_ = previous ? previous : "/";
    std::free(previous);
    if (::chdir(folder_.path().c_str()) != 0) throw std::runtime_error("chdir failed");
  }
  ~WorkingFolder() { (void)::chdir(previous_.c_str()); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

  const test_support::TempDir& folder() const { return folder_; }

 private:
  std::string previous_;
  test_support::TempDir folder_;
};

}  // namespace converter::testing
