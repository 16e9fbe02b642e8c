/*
 * Drives the language source reader over small sources and compares the result code, the printed
 * lines and the filled tables with exact expected values. Each source goes through a fresh set of
 * zero-filled tables: it is written to a temporary directory, read back through a disk object, and
 * its printed lines are captured, so one case cannot affect the next. The accessors of the helper
 * class turn the raw offsets and byte counts back into strings and pairs. Expected values differ
 * between the 16-bit and the 32-bit build where number width or platform prefixes matter, so a
 * change to the reader has to hold in both.
 */
#include "compiler/language_source_reader.h"

#include <gtest/gtest.h>

#include <new>
#include <random>
#include <string>
#include <vector>

#include "build_settings.h"
#include "tests/support/captured_stream.h"
#include "tests/support/failing_disk.h"
#include "tests/support/repeated_text.h"
#include "tests/support/temp_dir.h"

namespace compiler {
namespace {

using test_support::CapturedStream;
using test_support::DiskOperation;
using test_support::FailingDisk;
using test_support::repeat;
using test_support::TempDir;

// The width of the declared count stands for the build as a whole here: the 32-bit build takes
// ?OS2 lines and the 16-bit build takes ?DOS lines.
constexpr bool kIs32BitBuild = build_settings::kThisBuild.declared_count_bits == 32;

// One read of a source through fresh tables.
class SourceRead {
 public:
  // The disk is needed only while the constructor runs, since everything the accessors look at
  // lives in the tables afterwards.
  explicit SourceRead(const std::string& source) {
    platform::RealDisk disk;
    read(disk, source);
  }
  // Takes the caller's disk, so that a read can be made to fail part way through.
  SourceRead(platform::Disk& disk, const std::string& source) { read(disk, source); }

  // The stored messages, in order, as the pointer array finds them.
  std::vector<std::string> messages(int count = -1) const {
    // The reader sets message_count only when the end checks succeed. After a failed read the
    // caller must therefore pass the number of messages to look at.
    if (count < 0) count = tables.message_count;
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
      texts.emplace_back(tables.message_memory + tables.message_pointers[i]);
    return texts;
  }
  // Goes through the stored offset, so a code that has no name yields whatever string starts at
  // offset 0.
  std::string product(int code) const {
    return tables.product_memory + tables.product_pointers[code];
  }
  // The explicit length keeps the zero bytes between the names, which a plain C string conversion
  // would stop at.
  std::string product_memory() const {
    return std::string(tables.product_memory, static_cast<std::size_t>(tables.product_bytes_used));
  }
  std::string ansi() const {
    return std::string(reinterpret_cast<const char*>(tables.ansi_table),
                       static_cast<std::size_t>(tables.ansi_bytes_used));
  }
  std::vector<std::pair<int, int>> terminal() const {
    return entries(tables.terminal_remap, tables.terminal_remap_count);
  }
  std::vector<std::pair<int, int>> unattended() const {
    return entries(tables.unattended_remap, tables.unattended_remap_count);
  }

  TempDir dir;
  // Must be declared before the tables: members are destroyed in reverse order, and the tables'
  // destructor releases its blocks through this object.
  HeapMemory memory;
  LanguageTables tables;
  int result = 0;
  std::string err;

 private:
  void read(platform::Disk& disk, const std::string& source) {
    CapturedStream stream;
    // Stops here when a table is missing, because the reader and the accessors would otherwise
    // follow null pointers. The tables already created are released when the members are
    // destroyed.
    if (!create_language_tables(tables, memory, stream.get())) throw std::bad_alloc();
    dir.write("lang.src", source);
    result = read_language_source(disk, (dir / "lang.src").c_str(), tables, stream.get());
    err = stream.text();
  }
  // Keeps the halves in stored order, which is the reverse of the source line: T12 3F comes out as
  // {0x3F, 0x12}.
  static std::vector<std::pair<int, int>> entries(const RemapEntry* table, int count) {
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < count; ++i) pairs.emplace_back(table[i].first_half, table[i].second_half);
    return pairs;
  }
};

using Strings = std::vector<std::string>;

TEST(LanguageSourceReaderTest, ReadsTheWorkedExample) {
  const SourceRead read(
      " a line that starts with a blank\n"
      "# a comment\n"
      "L3 0\n"
      "LFirst message\\n\n"
      "?OS2LSecond message\n"
      "?DOSLSecond message (DOS)\n"
      "LThird ; a comment\n"
      "A001B \\x1b[0m\n"
      "P-1 Generic\n"
      "P0 Alpha\n"
      "P1\n"
      "T12 3F\n");
  EXPECT_EQ(read.result, 0);
  EXPECT_EQ(read.err, "");
  const std::string second = kIs32BitBuild ? "Second message" : "Second message (DOS)";
  EXPECT_EQ(read.messages(), (Strings{"First message\n", second, "Third "}));
  // Each message takes its decoded length plus a zero byte. The first takes 14 + 1 = 15 bytes, the
  // second 14 + 1 or 20 + 1, and "Third " takes 6 + 1, which gives 15 + 15 + 7 = 37 or 15 + 21 + 7
  // = 43.
  EXPECT_EQ(read.tables.message_bytes_used, kIs32BitBuild ? 37 : 43);
  EXPECT_EQ(read.tables.message_pointers[1], 15);
  EXPECT_EQ(read.tables.message_pointers[2], kIs32BitBuild ? 30 : 36);
  // An entry is the code with its low byte first, then a length byte, then the text: 1B 00, 04 and
  // four characters make 7 bytes.
  EXPECT_EQ(read.ansi(), std::string("\x1b\x00\x04\x1b[0m", 7));
  EXPECT_EQ(read.tables.ansi_entry_count, 1);
  EXPECT_EQ(read.product_memory(), std::string("Generic\0Alpha\0", 14));
  EXPECT_EQ(read.product(0), "Alpha");
  // The line P1 carries no name, so code 1 stays at the default string, just like code 255, which
  // no line mentions.
  EXPECT_EQ(read.product(1), "Generic");
  EXPECT_EQ(read.product(255), "Generic");
  EXPECT_EQ(read.terminal(), (std::vector<std::pair<int, int>>{{0x3F, 0x12}}));
  EXPECT_EQ(read.tables.unattended_remap_count, 0);
}

struct MessageCase {
  const char* name;
  std::string source;
  int result;
  Strings messages;  // checked on success
  std::string err;
};

TEST(LanguageSourceReaderTest, HeaderAndMessageLines) {
  // The first L line that gives a nonzero number is the header; L lines before it are consumed
  // without being stored. In "L0, LHello, L1, Lone" the first two both give 0, L1 declares one
  // message and "one" is that message. Once the header is found, a line such as "L;" decodes to an
  // empty text and is neither stored nor counted.
  const MessageCase cases[] = {
      {"empty source", "", 0, {}, ""},
      {"more lines than declared",
       "L2 0\nLa\nLb\nLc\n",
       -5,
       {},
       "Count of 2 lines does not match 3 lines actually read\n"},
      {"fewer lines than declared",
       "L2\nLa\n",
       -5,
       {},
       "Count of 2 lines does not match 1 lines actually read\n"},
      {"a declared 0 keeps the header pending", "L0\nLHello\nL1\nLone\n", 0, {"one"}, ""},
      {"a header that is no number is tried again", "LHello\nL1\nLx\n", 0, {"x"}, ""},
      {"empty texts count for nothing", "L;\nL\nL1\nL\nL; note\nLx\n", 0, {"x"}, ""},
      {"header with white space and no second number", "L \t1\nLx\n", 0, {"x"}, ""},
      {"negative declared count",
       "L-1\nLx\n",
       -5,
       {},
       "Count of -1 lines does not match 1 lines actually read\n"},
      {"lower-case letters are no line kinds", "l1\nL1\nlx\nLy\n", 0, {"y"}, ""},
      {"a decoded zero byte ends a message", "L1\nLHello\\0World\n", 0, {"Hello"}, ""},
      {"escaped backslash and semicolon", "L1\nL\\\\ and \\;\n", 0, {"\\ and ;"}, ""},
      {"last line without a line feed", "L1\nLlast\\x41", 0, {"lastA"}, ""},
      {"escape at the very end of the file", "L2\nLa\nLb\\", 0, {"a", "b"}, ""},
      {"CR LF ends a line like LF", "L1\r\nLx\r\n", 0, {"x"}, ""},
      {"a lone CR stays", "L1\nLa\rb\n", 0, {"a\rb"}, ""},
  };
  for (const auto& c : cases) {
    const SourceRead read(c.source);
    EXPECT_EQ(read.result, c.result) << c.name;
    EXPECT_EQ(read.err, c.err) << c.name;
    // A failed read leaves message_count unset, so the stored messages are compared only on
    // success.
    if (c.result == 0) {
      EXPECT_EQ(read.messages(), c.messages) << c.name;
    }
  }
}

TEST(LanguageSourceReaderTest, DeclaredCountHasTheBuildsWidth) {
  // 65537 is 1 in 16 bits.
  const SourceRead wraps("L65537\nLx\n");
  // With 32 bits the oversized declaration is reported first, yet the result is that of the later
  // mismatch check: a later failing check replaces the result of an earlier one.
  if (kIs32BitBuild) {
    EXPECT_EQ(wraps.result, -5);
    EXPECT_EQ(wraps.err,
              "Messages in file = 65537, Pointer array size = 1000\n"
              "Count of 65537 lines does not match 1 lines actually read\n");
  } else {
    EXPECT_EQ(wraps.result, 0);
    EXPECT_EQ(wraps.err, "");
    EXPECT_EQ(wraps.messages(), Strings{"x"});
  }
  // 65535 is -1 in 16 bits; 65536 is 0 there and keeps the header pending.
  const SourceRead negative("L65535\nLx\n");
  EXPECT_EQ(negative.result, -5);
  EXPECT_EQ(negative.err, kIs32BitBuild
                              ? "Messages in file = 65535, Pointer array size = 1000\n"
                                "Count of 65535 lines does not match 1 lines actually read\n"
                              : "Count of -1 lines does not match 1 lines actually read\n");
  const SourceRead zero("L65536\nL1\nLx\n");
  // With 32 bits 65536 is a real count, so "L1" is filed as a message and two messages stand
  // against 65536. With 16 bits the count is 0, L1 becomes the header and the single message
  // matches.
  EXPECT_EQ(zero.result, kIs32BitBuild ? -5 : 0);
}

TEST(LanguageSourceReaderTest, MessageCountLimits) {
  // Each "m" takes two bytes with its zero byte, so 1000 messages use 2000 bytes and only the
  // pointer array is filled to its limit.
  const SourceRead thousand("L1000\n" + repeat("Lm\n", 1000));
  EXPECT_EQ(thousand.result, 0);
  EXPECT_EQ(thousand.tables.message_count, 1000);
  EXPECT_EQ(thousand.tables.message_bytes_used, 2000);

  const SourceRead too_many("L1001\n" + repeat("Lm\n", 1001));
  EXPECT_EQ(too_many.result, -3);
  EXPECT_EQ(too_many.err,
            "Messages in file = 1001, Pointer array size = 1000\n"
            "1001 messages read exceeds pointer array size of 1000\n");
  // The first 1000 were stored; the 1001st was not.
  EXPECT_EQ(too_many.messages(1000).back(), "m");
  // The last pointer belongs to message 1000, which starts after 999 messages of two bytes.
  EXPECT_EQ(too_many.tables.message_pointers[999], 1998);
  // Offset 2000 is where message 1001 would start. The memory comes zero-filled, so a zero there
  // shows that nothing was written.
  EXPECT_EQ(too_many.tables.message_memory[2000], '\0');
}

TEST(LanguageSourceReaderTest, MessageMemoryLimit) {
  // 128 texts of 249 characters take 250 bytes each: exactly 32000.
  const std::string full_line = "L" + std::string(249, 'a') + "\n";
  const SourceRead exact("L128\n" + repeat(full_line, 128));
  EXPECT_EQ(exact.result, 0);
  EXPECT_EQ(exact.err, "");
  EXPECT_EQ(exact.tables.message_bytes_used, 32000);
  EXPECT_EQ(exact.messages().back(), std::string(249, 'a'));

  // 127 texts take 31750 bytes and the last takes 250 + 1, which makes 32001, one byte over.
  const SourceRead one_more("L128\n" + repeat(full_line, 127) + "L" + std::string(250, 'b') + "\n");
  EXPECT_EQ(one_more.result, -4);
  EXPECT_EQ(one_more.err, "Required memory of 32001 bytes exceeds 32000 bytes available\n");

  // The message that crosses the limit and every later one are not stored.
  const SourceRead over("L129\n" + repeat(full_line, 127) + "L" + std::string(250, 'b') + "\nLz\n");
  EXPECT_EQ(over.result, -4);
  // Later messages still count towards the required memory after the limit is crossed: "z" adds
  // two bytes to 32001.
  EXPECT_EQ(over.err, "Required memory of 32003 bytes exceeds 32000 bytes available\n");
  // Offset 31750 is the first free byte after the 127 stored texts. "z" alone would have fitted
  // there, so a zero shows that it was skipped as well.
  EXPECT_EQ(over.tables.message_memory[127 * 250], '\0') << "the crossing message is not stored";
}

TEST(LanguageSourceReaderTest, AllThreeEndChecksAreMade) {
  // 1001 messages of 40 + 1 bytes need 41041 bytes, and the header declares 5, so count, memory
  // and declaration all fail in one read. Every failure is printed in order, while the result
  // keeps the last one.
  const SourceRead read("L5\n" + repeat("L" + std::string(40, 'x') + "\n", 1001));
  EXPECT_EQ(read.result, -5);
  EXPECT_EQ(read.err,
            "1001 messages read exceeds pointer array size of 1000\n"
            "Required memory of 41041 bytes exceeds 32000 bytes available\n"
            "Count of 5 lines does not match 1001 lines actually read\n");
}

TEST(LanguageSourceReaderTest, LongLinesAreSplitAfter253Characters) {
  // The rest of a cut line is a line of its own, filed by its first character.
  const SourceRead ignored_rest("L1\nL" + std::string(300, 'a') + "\n");
  EXPECT_EQ(ignored_rest.result, 0);
  // The kind letter counts towards the 253 characters, which leaves 252 for the text. The
  // remaining 48 characters start with "a", which is no line kind, and are dropped.
  EXPECT_EQ(ignored_rest.messages(), Strings{std::string(252, 'a')});

  // The cut falls exactly before "Lrest", so the rest is filed as a second message and the header
  // must declare 2.
  const SourceRead message_rest("L2\nL" + std::string(252, 'a') + "Lrest\n");
  EXPECT_EQ(message_rest.result, 0);
  EXPECT_EQ(message_rest.messages(), (Strings{std::string(252, 'a'), "rest"}));

  // The CR of a CR LF pair is dropped before the cut: it takes no room.
  const SourceRead crlf("L1\r\nL" + std::string(251, 'a') + "\r\n");
  EXPECT_EQ(crlf.result, 0);
  EXPECT_EQ(crlf.messages(), Strings{std::string(251, 'a')});
}

TEST(LanguageSourceReaderTest, PlatformPrefixesAreTakenByTheirBuildOnly) {
  struct PrefixCase {
    const char* line;
    bool os2;  // taken by the 32-bit build
    bool dos;  // taken by the 16-bit build
  };
  // Prefixes are case-sensitive and may be repeated; each one in a row must name the build. What
  // follows the last prefix is filed by its first character, so the blank in "?OS2 Lx" makes that
  // line ignored.
  const PrefixCase cases[] = {
      {"?OS2Lx", true, false},      {"?DOSLx", false, true},     {"?os2Lx", false, false},
      {"?dosLx", false, false},     {"?OS2?OS2Lx", true, false}, {"?DOS?DOSLx", false, true},
      {"?OS2?DOSLx", false, false}, {"?OS2 Lx", false, false},   {"?OS2", false, false},
      {"?OS", false, false},        {"?", false, false},         {"?DOS", false, false},
  };
  for (const auto& c : cases) {
    const SourceRead read("L1\n" + std::string(c.line) + "\n");
    const bool taken = kIs32BitBuild ? c.os2 : c.dos;
    // The header declares one message, so an ignored line shows up as a count mismatch.
    EXPECT_EQ(read.result, taken ? 0 : -5) << c.line;
    if (taken) {
      EXPECT_EQ(read.messages(), Strings{"x"}) << c.line;
    }
  }
  // Every line kind may stand behind a prefix.
  const std::string prefix = build_settings::kThisBuild.platform_name;
  // Built from this build's own platform name, so the same three lines are taken in either build.
  const SourceRead kinds("?" + prefix + "T1 2\n?" + prefix + "P3 Name\n?" + prefix + "A0041 x\n");
  EXPECT_EQ(kinds.tables.terminal_remap_count, 1);
  EXPECT_EQ(kinds.product(3), "Name");
  EXPECT_EQ(kinds.tables.ansi_entry_count, 1);
}

TEST(LanguageSourceReaderTest, AnsiLines) {
  struct AnsiCase {
    const char* line;
    std::string entry;  // empty when the line is ignored
  };
  // Positions count from 1 with the A: four code characters, a blank at position 6, and the text
  // from position 7. The text ends at a blank or a semicolon, so a blank inside it is written as
  // the escape \b. In the "\0AB" case the length byte still counts three characters, but the bytes
  // after the decoded zero are stored as zeros.
  const AnsiCase cases[] = {
      {"A0041 x y", std::string("\x41\x00\x01x", 4)},
      {"A0041  x", ""},  // position 7 is a blank
      {"A41 x", ""},     // position 6 is not a blank
      {"A0041", ""},
      {"A12345 x", ""},
      {"A0000 \\0", std::string("\0\0\1\0", 4)},
      {"A001B \\x1b[0m", std::string("\x1b\x00\x04\x1b[0m", 7)},
      {"A0041 ", std::string("\x41\x00\x00", 3)},
      {"A0041 \n", std::string("\x41\x00\x00", 3)},
      {"Azzzz x", std::string("\x00\x00\x01x", 4)},  // no hexadecimal digit: code 0
      {"A 041 x", std::string("\x41\x00\x01x", 4)},
      {"AFFFF a\\bb", std::string("\xFF\xFF\x03"
                                  "a b",
                                  6)},
      {"A0041 \\0AB", std::string("\x41\x00\x03\x00\x00\x00", 6)},
      {"A0041 ab;c", std::string("\x41\x00\x02"
                                 "ab",
                                 5)},
  };
  for (const auto& c : cases) {
    const SourceRead read(std::string(c.line) + "\n");
    EXPECT_EQ(read.result, 0) << c.line;
    EXPECT_EQ(read.ansi(), c.entry) << c.line;
    // An ignored line is no error: the result stays 0 and neither the bytes nor the entry count
    // move. An entry without text does count and takes three bytes.
    EXPECT_EQ(read.tables.ansi_entry_count, c.entry.empty() ? 0 : 1) << c.line;
  }
}

TEST(LanguageSourceReaderTest, ProductLines) {
  const SourceRead read(
      "P-1 Generic\n"
      "P0 Alpha\n"
      "P1\n"
      "P256 Big\n"
      "P-2 Small\n"
      "P5 Five\n"
      "P5\n"
      "P7 a;b  \n"
      "P 3  Name x \n"
      "P9 First\n"
      "P9 Second\n");
  EXPECT_EQ(read.result, 0);
  // Names are appended and never reclaimed: "Five" stays although the later bare P5 sends code 5
  // back to the default, and "First" stays although code 9 now points at "Second". Codes 256 and
  // -2 lie outside the 256 pointers and store nothing. A semicolon belongs to the name, while
  // trailing blanks are dropped.
  EXPECT_EQ(read.product_memory(),
            std::string("Generic\0Alpha\0Five\0a;b\0Name x\0First\0Second\0", 43));
  EXPECT_EQ(read.product(0), "Alpha");
  EXPECT_EQ(read.product(1), "Generic");
  EXPECT_EQ(read.product(5), "Generic");
  EXPECT_EQ(read.product(7), "a;b");
  EXPECT_EQ(read.product(3), "Name x");
  EXPECT_EQ(read.product(9), "Second");
  EXPECT_EQ(read.tables.product_count, 256);

  const SourceRead no_number("PName\n");
  // Without digits the code reads as 0.
  EXPECT_EQ(no_number.product(0), "Name");
  EXPECT_EQ(no_number.product(1), "Name") << "with no default, codes point at the first name";
  EXPECT_EQ(no_number.tables.product_bytes_used, 5);

  const SourceRead empty_default("P-1\n");
  // An empty default still stores its zero byte, which gives the codes that fall back on it an
  // empty string at offset 0.
  EXPECT_EQ(empty_default.tables.product_bytes_used, 1);

  // The 16-bit build takes a code's low 16 bits, signed.
  const SourceRead wide("P65535 Default\nP65536 Zero\n");
  EXPECT_EQ(wide.result, 0);
  if (kIs32BitBuild) {
    // With 32 bits both codes are beyond the pointer array, so neither name is stored.
    EXPECT_EQ(wide.tables.product_bytes_used, 0);
  } else {
    // With 16 bits 65535 becomes -1, the default product line, and 65536 becomes 0; the two names
    // take 8 + 5 bytes.
    EXPECT_EQ(wide.product_memory(), std::string("Default\0Zero\0", 13));
    EXPECT_EQ(wide.product(0), "Zero");
    EXPECT_EQ(wide.product(1), "Default");
  }
}

TEST(LanguageSourceReaderTest, RemapLines) {
  const SourceRead read(
      "T12 3F\n"
      "T1\n"
      "T\n"
      "T1;2\n"
      "Tzz 12\n"
      "U12345 abcd\n"
      "U 0x10\t-1\n");
  EXPECT_EQ(read.result, 0);
  using Pairs = std::vector<std::pair<int, int>>;
  // A number that is left out, cut off by a semicolon or unreadable gives 0, and the entry is
  // added all the same. In "Tzz 12" the bad first number also keeps the second from being read.
  EXPECT_EQ(read.terminal(), (Pairs{{0x3F, 0x12}, {0, 1}, {0, 0}, {0, 1}, {0, 0}}));
  // Numbers are hexadecimal with an optional 0x and keep their low 16 bits: 12345 becomes 0x2345
  // and -1 becomes 0xFFFF.
  EXPECT_EQ(read.unattended(), (Pairs{{0xABCD, 0x2345}, {0xFFFF, 0x10}}));
}

struct RejectionCase {
  const char* name;
  std::string source;
  int result;
  std::string err;
};

TEST(LanguageSourceReaderTest, TablesAreNeverWrittenPastTheirEnds) {
  // 33 names of 247 characters and one of 7 fill the 8192 bytes exactly.
  std::string names;
  // Each name takes 247 + 1 bytes, so 33 of them use 8184 and leave 8. "sevenxx" with its zero
  // byte fills these, while "eightxxx" needs 9.
  for (int code = 0; code < 33; ++code)
    names += "P" + std::to_string(code) + " " + std::string(247, 'n') + "\n";
  const std::string ansi_entries =
      repeat("A0041 " + std::string(125, 'e') + "\n", 20);  // 20 x 128 bytes
  // Each table is filled to its exact limit. The nameless P41 after the full product memory is
  // accepted because it needs no room, and the nameless P4 stores nothing, so the default may
  // still follow it.
  const RejectionCase accepted[] = {
      {"1024 terminal entries", repeat("T1 2\n", 1024), 0, ""},
      {"1024 unattended entries", repeat("U1 2\n", 1024), 0, ""},
      {"8192 bytes of product names", names + "P40 sevenxx\nP41\n", 0, ""},
      {"2560 bytes of ANSI entries", ansi_entries, 0, ""},
      {"empty name before the default", "P4\nP-1 Generic\n", 0, ""},
  };
  // Each source fails on its last line. A second empty default is caught too, because the first
  // one has already taken a byte.
  const RejectionCase rejected[] = {
      {"1025 terminal entries", repeat("T1 2\n", 1025), -6,
       "Terminal remap table exceeds its 1024 entries\n"},
      {"1025 unattended entries", repeat("U1 2\n", 1025), -6,
       "Unattended remap table exceeds its 1024 entries\n"},
      {"8193 bytes of product names", names + "P40 eightxxx\n", -6,
       "Product names exceed the 8192 bytes of product string memory\n"},
      {"2561 bytes of ANSI entries", ansi_entries + "A0041 \n", -6,
       "ANSI translate entries exceed the 2560 bytes of the ANSI translate table\n"},
      {"default after a name", "P0 Alpha\nP-1 Generic\n", -7,
       "Default product string must come once, before every product name\n"},
      {"second default", "P-1 Generic\nP-1 Other\n", -7,
       "Default product string must come once, before every product name\n"},
      {"second empty default", "P-1\nP-1\n", -7,
       "Default product string must come once, before every product name\n"},
  };
  for (const auto& c : accepted) {
    const SourceRead read(c.source);
    EXPECT_EQ(read.result, c.result) << c.name;
    EXPECT_EQ(read.err, c.err) << c.name;
  }
  for (const auto& c : rejected) {
    // The added header declares one message that never comes. Had reading gone on to the end
    // checks, a mismatch line and result -5 would appear in place of the expected ones.
    const SourceRead read(c.source + "L1\n");  // reading stops at the rejected line
    EXPECT_EQ(read.result, c.result) << c.name;
    EXPECT_EQ(read.err, c.err) << c.name;
  }
  const SourceRead full(names + "P40 sevenxx\n");
  EXPECT_EQ(full.tables.product_bytes_used, 8192);
  const SourceRead kept("P0 Alpha\nP-1 Generic\n");
  EXPECT_EQ(kept.product(0), "Alpha") << "a stored name is not overwritten";
}

TEST(LanguageSourceReaderTest, ASourceThatCannotBeReadToItsEndFails) {
  {
    // Reads an empty source merely to obtain created tables and a temporary directory for the
    // direct calls below.
    SourceRead missing("");
    CapturedStream err;
    platform::RealDisk disk;
    const std::string path = missing.dir / "missing.src";
    EXPECT_EQ(read_language_source(disk, path.c_str(), missing.tables, err.get()), -1);
    EXPECT_EQ(err.text(), "Can not open input file " + path + "\n");

    missing.dir.make_dir("folder.src");
    CapturedStream folder_err;
    const std::string folder = missing.dir / "folder.src";
    // A directory must be refused as a source that cannot be opened, with the same result and text
    // as a missing file.
    EXPECT_EQ(read_language_source(disk, folder.c_str(), missing.tables, folder_err.get()), -1);
    EXPECT_EQ(folder_err.text(), "Can not open input file " + folder + "\n");
  }
  // A read error after a complete-looking start: the messages so far match
  // the header, but the source is not taken as shorter than it is. The
  // source takes more than one read block.
  FailingDisk disk;
  // Lets the first block through and fails the second read. The comment lines are 15 bytes each,
  // so one more than kBlock / 15 of them guarantees that a second block is needed.
  disk.fail(DiskOperation::kRead, 2);
  const SourceRead broken(
      disk, "L1\nLx\n" + repeat("; comment line\n", platform::TextReader::kBlock / 15 + 1));
  // Taking the failed read for the end of the file would give 0 here, since the one declared
  // message has already been read.
  EXPECT_EQ(broken.result, -8);
  EXPECT_EQ(broken.err, "Error reading input file " + (broken.dir / "lang.src") + "\n");
}

TEST(LanguageSourceReaderTest, AnyBytesAreHandledWithoutHarm) {
  // Lines of every kind made of arbitrary bytes, NUL bytes and escapes at
  // their ends included; the sanitizer build watches the tables' bounds.
  std::mt19937 random(12345);
  // The array also holds a closing zero byte, which the choice below leaves out by taking the
  // remainder of 7.
  const char kinds[] = "?LAPTU;";
  const std::string prefix = std::string("?") + build_settings::kThisBuild.platform_name;
  for (int round = 0; round < 20; ++round) {
    std::string source;
    for (int line = 0; line < 400; ++line) {
      if (random() % 4 == 0) source += prefix;
      source += kinds[random() % 7];
      // About a third of the lines run to 10000 characters, far beyond the line room, so they are
      // cut into many pieces that each start with an arbitrary character.
      const int length = random() % 3 == 0 ? 10000 : static_cast<int>(random() % 300);
      for (int i = 0; i < length; ++i) {
        const unsigned pick = random() % 10;
        source += pick == 0   ? '\\'
                  : pick == 1 ? '\0'
                  : pick == 2 ? 'x'
                  : pick == 3 ? '0'
                              : static_cast<char>(random() % 256);
      }
      // A backslash in place of the line feed joins the line to the next one, or leaves an
      // unfinished escape at the end of the source.
      source += random() % 5 == 0 ? "\\" : "\n";
    }
    const SourceRead read(source);
    // With random content only the range can be predicted: a read must come back with one of the
    // ReadResult values, 0 down to -8.
    EXPECT_LE(read.result, 0);
    EXPECT_GE(read.result, -8);
  }
}

}  // namespace
}  // namespace compiler
