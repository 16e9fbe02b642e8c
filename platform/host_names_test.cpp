/*
 * Runs read_drive_map() and HostNames against real temporary folders and compares both the names
 * they give and the full text they report. A value such as "C=folder;D=folder" becomes a DriveMap
 * with a slot per letter counted from 'A', and a HostNames built on that map turns DOS names into
 * host names. resolve() takes on the letter case found on disk, while direct() keeps it as
 * written; both give nullopt for a drive without a folder. Reports from parsing and from later
 * lookups go to the one stream handed to read_drive_map().
 */
#include "platform/host_names.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/captured_stream.h"
#include "tests/support/temp_dir.h"
#include "tests/support/working_folder.h"

namespace {

using platform::DriveMap;
using platform::HostNames;
using platform::read_drive_map;
using test_support::CapturedStream;
using test_support::TempDir;
using test_support::WorkingFolder;

TEST(ReadDriveMap, TakesWellFormedEntriesAndReportsEveryOtherOnce) {
  WorkingFolder work;
  // Relative folders are looked up from the working folder; without these two, C and G would be
  // reported as naming no folder, as D is.
  work.folder().make_dir("rel/dir");
  work.folder().make_dir("srv/c");
  CapturedStream warnings;
  // A refused entry does not stop the parsing: G is still mapped after five of them. The empty
  // entries, between ";;" and after the last ';', are passed over in silence.
  const DriveMap drives = read_drive_map(
      "C=srv/c;d=/mnt/fido-missing;;CC=/x;E=;F/y;=/z;c=/again;G=rel/dir;", warnings.get());
  EXPECT_EQ(drives['C' - 'A'], "srv/c");
  // A missing folder is reported yet still stored, under the capital letter although the entry has
  // a small one.
  EXPECT_EQ(drives['D' - 'A'], "/mnt/fido-missing");
  EXPECT_EQ(drives['G' - 'A'], "rel/dir");
  EXPECT_EQ(drives['E' - 'A'], "");
  EXPECT_EQ(drives['F' - 'A'], "");
  EXPECT_EQ(warnings.text(),
            "CORVANE_DRIVES entry \"d=/mnt/fido-missing\" names no folder: drive D: holds "
            "nothing\n"
            "CORVANE_DRIVES entry \"CC=/x\" is not a drive letter, '=' and a folder; ignored\n"
            "CORVANE_DRIVES entry \"E=\" is not a drive letter, '=' and a folder; ignored\n"
            "CORVANE_DRIVES entry \"F/y\" is not a drive letter, '=' and a folder; ignored\n"
            "CORVANE_DRIVES entry \"=/z\" is not a drive letter, '=' and a folder; ignored\n"
            "CORVANE_DRIVES entry \"c=/again\" maps a drive given before; ignored\n");
  CapturedStream none;
  EXPECT_EQ(read_drive_map(nullptr, none.get()), DriveMap{});
  EXPECT_EQ(none.text(), "");
}

TEST(HostNames, ResolvesLikeDosWhateverTheLetterCase) {
  WorkingFolder work;
  const TempDir& here = work.folder();
  here.write("CORVANE.CFG", "");
  here.write("MAIL/NETMAIL/x", "");
  // These pairs differ only in case, so the test needs a file system that tells them apart. In
  // byte order 'B' (0x42) precedes 'b' (0x62), and "NAME" precedes "Name".
  here.write("Both/one", "");
  here.write("both/two", "");
  here.write("exact/Name", "");
  here.write("exact/NAME", "");
  TempDir drive;
  drive.write("MAILER/PATHS.CFG", "");
  DriveMap drives;
  drives['C' - 'A'] = drive.path();
  const HostNames names(drives);

  const struct {
    const char* name;
    std::string host;
  } cases[] = {
      {"Corvane.Cfg", "CORVANE.CFG"},
      {"mail\\netmail\\", "MAIL/NETMAIL"},
      {"Mail//Netmail\\\\x", "MAIL/NETMAIL/x"},
      // Of two entries that differ only in case the first in byte order wins;
      // an exact match wins over both.
      {"BOTH/one", "Both/one"},
      {"exact/name", "exact/NAME"},
      {"exact/Name", "exact/Name"},
      // What matches nothing stays as written, below it too.
      {"Missing\\Corvane.Prm", "Missing/Corvane.Prm"},
      {"mail\\New.Prm", "MAIL/New.Prm"},
      {"c:\\mailer\\paths.cfg", drive.path() + "/MAILER/PATHS.CFG"},
      {"C:mailer", drive.path() + "/MAILER"},
      {"C:", drive.path()},
      // ".." never leads out of a drive.
      {"c:\\..\\..\\mailer\\..\\MAILER", drive.path() + "/MAILER"},
      {"../x", "../x"},
  };
  for (const auto& c : cases) EXPECT_EQ(names.resolve(c.name), c.host) << c.name;
  EXPECT_EQ(names.resolve("D:\\mailer"), std::nullopt);
  EXPECT_EQ(names.direct("d:x"), std::nullopt);
  // The folder on disk is MAILER, yet direct() changes only the drive and the separators.
  EXPECT_EQ(names.direct("c:\\Mailer\\Paths.Cfg"), drive.path() + "/Mailer/Paths.Cfg");
}

// A list written as PATH is ("C=/srv/c:D=/mnt") is named for what it is.
TEST(ReadDriveMap, NamesAListSeparatedAsPathIs) {
  TempDir drive;
  CapturedStream warnings;
  const std::string value = "C=" + drive.path() + ":d=/mnt";
  const DriveMap drives = read_drive_map(value.c_str(), warnings.get());
  // Without a ';' the value is a single entry, stored whole after "C=". Only the separator is
  // reported, not that such a folder is missing.
  EXPECT_EQ(drives['C' - 'A'], drive.path() + ":d=/mnt");
  EXPECT_EQ(warnings.text(), "CORVANE_DRIVES entry \"" + value +
                                 "\" holds \":d=\": entries are separated by ';', not ':'\n");
}

// The first name on a drive that no entry maps says what to set; later
// ones, on that drive or another, say nothing more.
TEST(HostNames, NamesTheFirstDriveThatIsNotMappedOnce) {
  TempDir drive;
  CapturedStream warnings;
  const std::string value = "C=" + drive.path();
  // The map carries the stream on to HostNames, so it is declared first and outlives the lookups
  // that report to it.
  const HostNames names(read_drive_map(value.c_str(), warnings.get()));
  EXPECT_EQ(names.resolve("c:\\x"), drive.path() + "/x");
  EXPECT_EQ(warnings.text(), "");
  EXPECT_EQ(names.resolve("d:\\mailer"), std::nullopt);
  EXPECT_EQ(names.direct("D:x"), std::nullopt);
  EXPECT_EQ(names.resolve("e:\\mailer"), std::nullopt);
  EXPECT_EQ(warnings.text(), "drive D: is not mapped; set CORVANE_DRIVES\n");

  CapturedStream unset;
  // A null value is silent until a name needs a drive. The report for D: above does not use up
  // this one: each HostNames here reports once.
  const HostNames without(read_drive_map(nullptr, unset.get()));
  EXPECT_EQ(without.resolve("C:\\Mailer"), std::nullopt);
  EXPECT_EQ(unset.text(), "drive C: is not mapped; set CORVANE_DRIVES\n");
}

// A program whose messages carry its name has it in front of each report.
TEST(HostNames, PutsTheProgramsPrefixInFrontOfEveryReport) {
  TempDir drive;
  CapturedStream warnings;
  // One report of each kind: "C" is malformed, D names a missing folder but still takes the
  // letter, so "d=/y" is a repeat, and the lookup on E: adds the fourth.
  const std::string value = "C;D=" + drive.path() + "/gone;d=/y";
  const HostNames names(read_drive_map(value.c_str(), warnings.get(), "cvtool: "));
  EXPECT_EQ(names.resolve("e:\\mailer"), std::nullopt);
  EXPECT_EQ(warnings.text(),
            "cvtool: CORVANE_DRIVES entry \"C\" is not a drive letter, '=' and a folder; ignored\n"
            "cvtool: CORVANE_DRIVES entry \"D=" +
                drive.path() +
                "/gone\" names no folder: drive D: holds nothing\n"
                "cvtool: CORVANE_DRIVES entry \"d=/y\" maps a drive given before; ignored\n"
                "cvtool: drive E: is not mapped; set CORVANE_DRIVES\n");
}

}  // namespace
