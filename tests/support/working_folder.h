// Makes a fresh TempDir the working directory while it lives, for code that
// opens names relative to it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "tests/support/temp_dir.h"

namespace test_support {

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

  const TempDir& folder() const { return folder_; }

 private:
  std::string previous_;
  TempDir folder_;
};

}  // namespace test_support
