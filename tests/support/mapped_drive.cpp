#include "tests/support/mapped_drive.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace test_support {

MappedDrive::MappedDrive(const std::string& folder) {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix == nullptr) throw std::runtime_error("WINEPREFIX is not set");
  // C: is the prefix's own and Z: the host's root; the letters between are
  // free in a fresh prefix. Creating the link is the claim: it fails for a
  // letter taken meanwhile.
  for (char letter = 'd'; letter <= 'y'; ++letter) {
    const std::string link = std::string(prefix) + "/dosdevices/" + letter + ":";
    if (::symlink(folder.c_str(), link.c_str()) == 0) {
      link_ = link;
      letter_ = static_cast<char>(std::toupper(letter));
      return;
    }
    if (errno != EEXIST) throw std::runtime_error("cannot map a drive at " + link);
  }
  throw std::runtime_error("no drive letter is free");
}

MappedDrive::~MappedDrive() { ::unlink(link_.c_str()); }

}  // namespace test_support
