// A stream every write to which fails, as one to a full disk does, without
// touching any device of the machine.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstdio>

namespace test_support {

inline std::FILE* open_unwritable_stream() {
  cookie_io_functions_t functions{};
  functions.write = [](void*, const char*, std::size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  return ::fopencookie(nullptr, "w", functions);
}

}  // namespace test_support
