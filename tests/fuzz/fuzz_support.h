// What every fuzz target needs: a scratch folder to work in, a broken
// invariant that libFuzzer reports as a finding, a file read back whole, and
// a disk that does not sync.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/disk.h"

namespace fuzz_support {

// Makes a fresh folder below /tmp the working directory.
inline void enter_scratch_folder(const char* prefix) {
  std::string folder = std::string("/tmp/") + prefix + "-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr || ::chdir(folder.c_str()) != 0) std::abort();
}

// A stream that takes every byte and keeps none, for the programs' console
// lines, without writing to any device of the machine.
inline std::FILE* open_discarding_stream() {
  cookie_io_functions_t functions{};
  functions.write = [](void*, const char*, std::size_t size) -> ssize_t {
    return static_cast<ssize_t>(size);
  };
  return ::fopencookie(nullptr, "w", functions);
}

// Aborts, which libFuzzer reports with the input that caused it.
inline void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

inline void write_all(const char* path, const void* data, std::size_t size) {
  std::FILE* file = std::fopen(path, "wb");
  check(file != nullptr, "cannot create an input file");
  std::fwrite(data, 1, size, file);
  std::fclose(file);
}

// Makes a fresh folder below /tmp the working directory, as a node's
// folder for a configuration: a few directories to name, and Other.Cfg, a
// second configuration file to include (which includes itself).
inline void enter_node_folder(const char* prefix) {
  enter_scratch_folder(prefix);
  for (const char* directory : {"Netmail", "Files", "Hold", "Mail", "Mail/Netmail", "Mail/In"}) {
    ::mkdir(directory, 0700);
  }
  const char other[] = "Aka 2:250/7\nSysop Someone\nInclude Other.Cfg\n";
  write_all("Other.Cfg", other, sizeof other - 1);
}

inline std::string read_all(const char* path) {
  std::string bytes;
  if (std::FILE* file = std::fopen(path, "rb")) {
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
  }
  return bytes;
}

inline bool exists(const char* path) {
  struct stat status {};
  return ::stat(path, &status) == 0;
}

// Whether a temporary file of an output replacement is left in the working
// folder.
inline bool temporary_file_left() {
  DIR* folder = ::opendir(".");
  check(folder != nullptr, "cannot list the scratch folder");
  bool found = false;
  while (const dirent* entry = ::readdir(folder)) {
    if (std::strncmp(entry->d_name, ".cv", 3) == 0) found = true;
  }
  ::closedir(folder);
  return found;
}

// The real disk without its syncs: what a run puts on the disk is checked
// right after it, and syncing every input would slow fuzzing down a
// hundredfold.
class UnsyncedDisk : public platform::RealDisk {
 public:
  int sync(std::FILE* file) override { return std::fflush(file); }
  int sync_folder(int, const char*) override { return 0; }
};

}  // namespace fuzz_support
