// A drive letter of the wine prefix that stands for a folder while it lives,
// for tests that hand the Windows programs real drive letters. The letter is
// a link in $WINEPREFIX/dosdevices; tests run side by side, so each takes
// the first letter that nobody else holds.
#pragma once

#include <string>

namespace test_support {

class MappedDrive {
 public:
  explicit MappedDrive(const std::string& folder);
  ~MappedDrive();
  MappedDrive(const MappedDrive&) = delete;
  MappedDrive& operator=(const MappedDrive&) = delete;

  // "M:" for drive M.
  std::string name() const { return std::string(1, letter_) + ":"; }

 private:
  std::string link_;
  char letter_ = '\0';
};

}  // namespace test_support
