/*
 * Runs the writer on tables compiled from a small source, first with a working disk and then with
 * one disk operation failing at a time. Each failure case checks the status, the exact lines
 * printed and that the folder still holds just the source and the untouched previous output. The
 * expected lines are cumulative: a failing step leaves the report lines of the sections before it
 * in place. The write numbers and the file size both follow from the test source, so they change
 * together with it.
 */
#include "compiler/language_file_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/language_source_reader.h"
#include "tests/support/captured_stream.h"
#include "tests/support/failing_disk.h"
#include "tests/support/temp_dir.h"

namespace compiler {
namespace {

using test_support::CapturedStream;
using test_support::DiskOperation;
using test_support::FailingDisk;
using test_support::TempDir;

// Two messages, one entry in each remap table, a product name and an ANSI
// entry: every step of the writer has something to write.
constexpr char kSource[] = "L2\nLHi\nLYes\nT1234 ABCD\nU1 2\nP-1 Any\nP0 Zero\nA0041 abc\n";

// Compiles kSource afresh for each test and puts a recognizable old file at the output path, so
// that a failed write can be seen to leave it alone.
class LanguageFileWriterTest : public testing::Test {
 protected:
  // The tables are filled by the real source reader; the ASSERTs end a test here when that fails,
  // before the writer sees half-filled tables.
  void SetUp() override {
    ASSERT_TRUE(create_language_tables(tables_, memory_, stderr));
    dir_.write("lang.src", kSource);
    platform::RealDisk disk;
    ASSERT_EQ(read_language_source(disk, (dir_ / "lang.src").c_str(), tables_, stderr), 0);
    dir_.write("out.lng", "previous file");
  }

  // Names no source file, so the writer's check for an output that is also the source does not run
  // in these tests.
  int write(platform::Disk& disk) {
    return write_language_file(disk, output_.c_str(), tables_, err_.get());
  }

  TempDir dir_;
  HeapMemory memory_;
  LanguageTables tables_;
  CapturedStream err_;
  // Initialized from dir_, which therefore has to be declared before it.
  const std::string output_ = dir_ / "out.lng";
};

constexpr char kPointers[] = "Pointer Table Elements: 2\n";
constexpr char kTerminal[] = "Terminal Mode Remap Table Size: 1\n";
constexpr char kUnattended[] = "Unattended Mode Remap Table Size: 1\n";
constexpr char kProducts[] = "Product Code Table Size: 256\n";
constexpr char kAnsi[] = "ANSI Translate Table Size: 1\n";
// In file order: message header, 2 fixups, 7 characters ("Hi" and "Yes" with their zero bytes),
// each remap count with its entry, product header, 256 fixups, 9 characters ("Any", "Zero"), ANSI
// header and one entry of 3 + 3 bytes. The sum is 1078.
constexpr long kFileSize = 4 + 8 + 7 + 2 + 4 + 2 + 4 + 4 + 1024 + 9 + 4 + 6;

TEST_F(LanguageFileWriterTest, WritesTheFileAndReportsEverySection) {
  platform::RealDisk disk;
  EXPECT_EQ(write(disk), 0);
  EXPECT_EQ(err_.text(), std::string(kPointers) + kTerminal + kUnattended + kProducts + kAnsi +
                             "Size of complete table: " + std::to_string(kFileSize) + "\n");
  EXPECT_EQ(static_cast<long>(dir_.read("out.lng").size()), kFileSize);
  EXPECT_EQ(dir_.list(), (std::vector<std::string>{"lang.src", "out.lng"}));
}

// Writes are numbered as the writer issues them: one per header, count, block of characters or
// block of entries, but one per fixup. The message fixups are thus writes 2 and 3, and the product
// fixups run from 10 to 265, of which the first and the last are tried.
TEST_F(LanguageFileWriterTest, EachFailedStepPrintsItsLineAndKeepsThePreviousFile) {
  struct StepCase {
    int write;  // which write fails, counted from 1
    std::string printed;
    int status;
  };
  // The pointer table line is printed after the fixups and before the characters, so write 4
  // already fails with that line on the console.
  const std::string before_terminal = kPointers;
  const std::string before_unattended = before_terminal + kTerminal;
  const std::string before_products = before_unattended + kUnattended;
  const std::string before_ansi = before_products + kProducts;
  const StepCase cases[] = {
      {1, "Unable to language file header\n", -2},
      {2, "Unable to write fixup array to output file\n", -2},
      {3, "Unable to write fixup array to output file\n", -2},
      {4, before_terminal + "Unable to write characters to output file\n", -3},
      {5, before_terminal + "Unable to write Terminal Accel Count\n", -2},
      {6, before_terminal + "Unable to write terminal accel array to output file\n", -2},
      {7, before_unattended + "Unable to Write Unattended Accel Count\n", -2},
      {8, before_unattended + "Unable to write unattended accel array to output file\n", -2},
      {9, before_products + "Unable to write product code header\n", -2},
      {10, before_products + "Unable to write prdct fixup array to output file\n", -2},
      {265, before_products + "Unable to write prdct fixup array to output file\n", -2},
      {266, before_products + "Unable to write characters to output file\n", -3},
      {267, before_ansi + "Unable to write ANSI map header\n", -2},
      {268, before_ansi + "Unable to write characters to output file\n", -3},
  };
  for (const auto& c : cases) {
    CapturedStream err;
    // A new disk for each case starts the count of writes at 1 again.
    FailingDisk disk;
    disk.fail(DiskOperation::kWrite, c.write);
    EXPECT_EQ(write_language_file(disk, output_.c_str(), tables_, err.get()), c.status) << c.write;
    EXPECT_EQ(err.text(), c.printed) << c.write;
    EXPECT_EQ(dir_.read("out.lng"), "previous file") << c.write;
    EXPECT_EQ(dir_.list(), (std::vector<std::string>{"lang.src", "out.lng"})) << c.write;
  }
  // A run without failures counts the writes. If the writer gains or loses a step, this number
  // changes and shows that the cases above need renumbering.
  FailingDisk counting;
  EXPECT_EQ(write_language_file(counting, (dir_ / "other.lng").c_str(), tables_, err_.get()), 0);
  EXPECT_EQ(counting.calls(DiskOperation::kWrite), 268) << "the table above covers the last write";
}

// Covers the operations around the writes. Closing and renaming come after the whole report, so
// all the sizes are printed before the failure line; the position is asked for earlier, so its
// case lacks the line with the complete size.
TEST_F(LanguageFileWriterTest, OpeningClosingAndPuttingInPlaceFailures) {
  const std::string all_sizes = std::string(kPointers) + kTerminal + kUnattended + kProducts +
                                kAnsi + "Size of complete table: " + std::to_string(kFileSize) +
                                "\n";
  const std::string cannot_close = "Unable to properly close output file " + output_ + "\n";
  struct FailureCase {
    DiskOperation operation;
    std::string printed;
    int status;
  };
  const FailureCase cases[] = {
      {DiskOperation::kOpen, "Can not open output file " + output_ + "\n", -1},
      {DiskOperation::kClose, all_sizes + cannot_close, -4},
      {DiskOperation::kRename, all_sizes + cannot_close, -4},
      // A stream that cannot tell its position is not trusted with the file.
      {DiskOperation::kTell,
       std::string(kPointers) + kTerminal + kUnattended + kProducts + kAnsi + cannot_close, -4},
  };
  for (const auto& c : cases) {
    CapturedStream err;
    FailingDisk disk;
    disk.fail(c.operation, 1);
    EXPECT_EQ(write_language_file(disk, output_.c_str(), tables_, err.get()), c.status);
    EXPECT_EQ(err.text(), c.printed);
    EXPECT_EQ(dir_.read("out.lng"), "previous file");
    EXPECT_EQ(dir_.list(), (std::vector<std::string>{"lang.src", "out.lng"}));
  }
}

// Uses a real disk, as these failures come from the paths themselves. Both runs print to the same
// stream, hence the two lines in one expectation, and the listing shows that the missing folder
// was not created.
TEST_F(LanguageFileWriterTest, OutputInAMissingFolderOrOverAFolderCannotBeOpened) {
  platform::RealDisk disk;
  const std::string missing = dir_ / "missing/out.lng";
  EXPECT_EQ(write_language_file(disk, missing.c_str(), tables_, err_.get()), -1);
  dir_.make_dir("folder.lng");
  const std::string folder = dir_ / "folder.lng";
  EXPECT_EQ(write_language_file(disk, folder.c_str(), tables_, err_.get()), -1);
  EXPECT_EQ(err_.text(),
            "Can not open output file " + missing + "\nCan not open output file " + folder + "\n");
  EXPECT_EQ(dir_.list(), (std::vector<std::string>{"folder.lng", "lang.src", "out.lng"}));
}

}  // namespace
}  // namespace compiler
