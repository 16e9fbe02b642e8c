/*
 * Makes a uniquely named folder, resolves the names a test gives against it and deletes the tree
 * at the end. File contents pass through read_file() and write_file(), which work in binary mode
 * so that bytes such as CR LF stay as they are.
 */
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "corvane-test-XXXXXX").string();
  // mkdtemp() replaces the X's in place, so the string holds the real name only after the call.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Errors are dropped because a destructor must not throw.
  std::error_code ignored;
  // A test may have taken away the rights on a folder; give them back first.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // A folder is visited before the iterator steps into it, so the rights added here let the next
    // increment open it.
    if (it->is_directory(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& content) const {
  const fs::path file = fs::path(path_) / name;
  fs::create_directories(file.parent_path());
  write_file(file.string(), content);
}

void TempDir::make_dir(const std::string& name) const {
  fs::create_directories(fs::path(path_) / name);
}

std::string TempDir::read(const std::string& name) const { return read_file(*this / name); }

bool TempDir::exists(const std::string& name) const {
  std::error_code ignored;
  return fs::exists(fs::path(path_) / name, ignored);
}

std::vector<std::string> TempDir::list(const std::string& name) const {
  std::vector<std::string> names;
  // The iteration order is unspecified, hence the sort; a folder that cannot be opened throws.
  for (const auto& entry : fs::directory_iterator(fs::path(path_) / name)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that failed to open yields no characters, so a missing file and an empty one give the
  // same result.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // A failed open also leaves the stream in a failed state and is caught here.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace test_support
