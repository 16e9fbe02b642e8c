// Character devices that a test makes in its own temporary folder, so that
// no test ever writes to, or links at, a device of the machine.
#pragma once

#include <string>

namespace test_support {

enum class Device {
  kNull,  // takes every byte, reads as empty
  kZero,  // reads zero bytes for ever
  kFull,  // every write fails: no space left
};

// Makes the device at `path`; false where this process may not (making a
// device needs root), and the test then skips, saying so.
bool make_device(const std::string& path, Device device);

}  // namespace test_support

#define MAKE_DEVICE_OR_SKIP(path, device)                 \
  if (!test_support::make_device((path), (device)))       \
  GTEST_SKIP() << "making a device in the test's folder " \
                  "needs root (mknod)"
