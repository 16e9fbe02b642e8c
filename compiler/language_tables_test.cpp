/*
 * Tests what create_language_tables() leaves behind, on success and on failure. The first test
 * reads the fresh tables and expects nothing on the error stream. The second makes one allocation
 * fail in each round and checks the message and the number of allocations tried.
 */
#include "compiler/language_tables.h"

#include <gtest/gtest.h>

#include "tests/support/captured_stream.h"
#include "tests/support/failing_memory.h"

namespace compiler {
namespace {

using test_support::CapturedStream;
TEST(LanguageTablesTest, StartEmptyWithEveryProductAtTheDefaultString) {
  HeapMemory memory;
  LanguageTables tables;
  CapturedStream err;
  ASSERT_TRUE(create_language_tables(tables, memory, err.get()));
  EXPECT_EQ(err.text(), "");
  EXPECT_EQ(tables.product_count, 256);
  for (int code = 0; code < kProductPointerCount; ++code)
    EXPECT_EQ(tables.product_pointers[code], 0);
  for (int i = 0; i < kRemapTableSize; ++i) {
    EXPECT_EQ(tables.terminal_remap[i].first_half | tables.terminal_remap[i].second_half, 0);
    EXPECT_EQ(tables.unattended_remap[i].first_half | tables.unattended_remap[i].second_half, 0);
  }
  // The OR is zero only when each count is zero, so one check covers them all, but a failure does
  // not tell which count was set.
  EXPECT_EQ(tables.message_count | tables.message_bytes_used | tables.terminal_remap_count |
                tables.unattended_remap_count | tables.product_bytes_used |
                tables.ansi_entry_count | tables.ansi_bytes_used,
            0);
}

TEST(LanguageTablesTest, CreationStopsAtTheFirstTableThatCannotBeMade) {
  // In creation order.
  const char* const messages[] = {
      "Unable to allocate string memory\n",         "Unable to allocate pointer array\n",
      "Unable to allocate terminal remap table\n",  "Unable to allocate unattended remap table\n",
      "Unable to allocate product string memory\n", "Unable to allocate product pointer array\n",
      "Unable to allocate ANSI translate table\n",
  };
  // Each round starts with fresh memory, tables and stream. With failing = 3, the text must be
  // messages[2], the terminal remap one, and nothing else.
  for (int failing = 1; failing <= 7; ++failing) {
    FailingMemory memory(failing);
    LanguageTables tables;
    CapturedStream err;
    EXPECT_FALSE(create_language_tables(tables, memory, err.get()));
    EXPECT_EQ(err.text(), messages[failing - 1]);
    EXPECT_EQ(memory.calls(), failing) << "no table is tried after a failure";
  }
}

}  // namespace
}  // namespace compiler
