/*
 * Checks the two questions asked about DOS-style names: whether a name has a drive or root of its
 * own, and how it reads relative to a folder. Both tests are tables of literals and touch no disk,
 * so the folders named need not exist.
 */
#include "cvtool/check/dos_paths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cvtool {
namespace {

TEST(DosPaths, NamesWithADriveOrFromTheRoot) {
  // A drive is enough without a root, as in "c:paths.cfg", and a root is enough without a drive,
  // with either separator.
  for (const char* name : {"C:\\FD\\CFG\\PATHS.CFG", "c:paths.cfg", "\\CFG\\X.CFG", "/cfg/x"}) {
    EXPECT_TRUE(names_drive_or_root(name)) << name;
  }
  // The near misses: a digit before the colon, a name with no characters, and a letter with no
  // colon behind it.
  for (const char* name : {"Paths.Cfg", "Cfg\\Paths.Cfg", "..\\x", "1:x", "", "C"}) {
    EXPECT_FALSE(names_drive_or_root(name)) << name;
  }
}

// The results keep the letter case and the separator of the name, not of the folder: "C:\Fd\" with
// "c:/fd/cfg/paths.cfg" gives "cfg/paths.cfg". The doubled separator in "C:\\X.CFG" adds no empty
// component, so one step up from Fd is all that comes before X.CFG.
TEST(DosPaths, ANameWrittenRelativeToAFolder) {
  const struct {
    const char* folder;
    const char* name;
    // No value means that the name cannot be written relative to the folder, which is not the same
    // as an empty string.
    std::optional<std::string> relative;
  } cases[] = {
      {"C:\\Fd\\", "C:\\FD\\CFG\\PATHS.CFG", "CFG\\PATHS.CFG"},
      {"C:\\Fd\\", "c:/fd/cfg/paths.cfg", "cfg/paths.cfg"},
      {"C:\\Fd\\Node\\", "C:\\FD\\CFG\\X.CFG", "..\\CFG\\X.CFG"},
      {"C:\\Fd\\", "C:\\\\X.CFG", "..\\X.CFG"},
      {"/srv/node/", "/srv/node/cfg/x.cfg", "cfg/x.cfg"},
      {"/srv/node/", "/opt/x", "../../opt/x"},
      // Another drive, a drive against none, names not from a root.
      {"C:\\Fd\\", "D:\\FD\\X.CFG", std::nullopt},
      {"C:\\Fd\\", "\\FD\\X.CFG", std::nullopt},
      {"/srv/node/", "C:\\X.CFG", std::nullopt},
      {"C:\\Fd\\", "C:X.CFG", std::nullopt},
      {"Node/", "/srv/x", std::nullopt},
      // The folder itself, or one above it, is no file to write.
      {"C:\\Fd\\", "C:\\FD\\", std::nullopt},
      {"C:\\Fd\\", "C:\\", std::nullopt},
  };
  for (const auto& c : cases) {
    // The streamed folder and name tell which row failed, as all rows share this one check.
    EXPECT_EQ(name_relative_to(c.folder, c.name), c.relative) << c.folder << " " << c.name;
  }
}

}  // namespace
}  // namespace cvtool
