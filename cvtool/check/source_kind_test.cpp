/*
 * Runs small texts through read_chunks() and a tally and checks which kind comes out: a mailer
 * configuration, a language source, or unknown when the text holds nothing that settles it, as
 * with comments alone or an empty file.
 */
#include "cvtool/check/source_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/failing_disk.h"
#include "tests/support/temp_dir.h"

namespace cvtool {
namespace {

TEST(SourceKind, ToldApartByTheFormsOnlyEachHas) {
  const struct {
    const char* text;
    SourceKind kind;
  } cases[] = {
      // Mailer lines that the converter passes over look like no language line.
      {"Port 1\nLogfile x\nUnattended\nTerminal\nAnswer\nSystem Hub\n", SourceKind::kConfiguration},
      {"Systems Hub\nAddress 1:2/3\n", SourceKind::kConfiguration},
      {"; words\nL2 messages\nLHello\nLBye\n", SourceKind::kLanguageSource},
      {"?OS2LHello\nT1b 2d00\nA001B x\nP-1 X\n", SourceKind::kLanguageSource},
      {"L1\nZone 2\n", SourceKind::kUnknown},
      {"; only comments\n", SourceKind::kUnknown},
      {"", SourceKind::kUnknown},
  };
  test_support::TempDir dir;
  test_support::FailingDisk disk;
  for (const auto& c : cases) {
    dir.write("file", c.text);
    // A new tally for each case, as counts left from the text before would weigh on this one.
    SourceKindTally tally;
    ASSERT_TRUE(
        read_chunks(disk, dir / "file", 254, [&](const TextChunk& chunk) { tally.count(chunk); }));
    EXPECT_EQ(tally.kind(), c.kind) << c.text;
  }
}

}  // namespace
}  // namespace cvtool
