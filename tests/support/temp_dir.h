// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <string>
#include <vector>

namespace test_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Writes `content` to the file `name` below the folder, making folders on
  // the way.
  void write(const std::string& name, const std::string& content) const;
  void make_dir(const std::string& name) const;
  // The file's bytes; empty when it cannot be read.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // The names in the folder (not below it), sorted.
  std::vector<std::string> list(const std::string& name = ".") const;

 private:
  std::string path_;
};

// The whole content of a file, or "" when it cannot be read.
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);

}  // namespace test_support
