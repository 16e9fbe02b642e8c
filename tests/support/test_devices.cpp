#include "tests/support/test_devices.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace test_support {

bool make_device(const std::string& path, Device device) {
  // The memory devices' numbers, the same on every Linux machine.
  unsigned minor = 3;
  if (device == Device::kZero) minor = 5;
  if (device == Device::kFull) minor = 7;
  return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, minor)) == 0 &&
         ::chmod(path.c_str(), 0666) == 0;  // whatever the umask took away
}

}  // namespace test_support
