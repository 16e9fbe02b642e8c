#include "cvtool/inspect/language_source_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/escape_decoder.h"
#include "compiler/language_file_writer.h"
#include "compiler/language_source_reader.h"
#include "compiler/language_tables.h"
#include "tests/support/byte_builder.h"
#include "tests/support/captured_stream.h"
#include "tests/support/temp_dir.h"

namespace cvtool {
namespace {

using compiler::append_escaped;
using compiler::escape_text;
using compiler::Style;
using compiler::TextKind;
using test_support::Bytes;

// An ANSI entry keeps the decoded text up to its first zero and zeros behind it.
std::string stored(std::string text, TextKind kind) {
  const std::size_t zero = text.find('\0');
  if (kind == TextKind::kAnsi && zero != std::string::npos) {
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(zero), text.end(), '\0');
  }
  return text;
}

// What the compiler's own decoder makes of an escaped text.
std::string decoded(const std::string& escaped) {
  std::vector<char> text(escaped.begin(), escaped.end());
  text.push_back('\0');
  const std::size_t length = compiler::decode_escapes(text.data());
  return std::string(text.data(), length);
}

TEST(EscapeText, ChoosesEscapesThatNoFollowingCharacterExtends) {
  const struct {
    std::string bytes;
    TextKind kind;
    std::string escaped;
    Style style = Style::kReadable;
  } cases[] = {
      {"Hello, world", TextKind::kMessage, "Hello, world"},
      {"a;b\\c", TextKind::kMessage, "a\\;b\\\\c"},
      {"\r\n", TextKind::kMessage, "\\r\\n"},
      {"Bye ", TextKind::kMessage, "Bye\\b"},  // a trailing blank survives any editor
      {"a b", TextKind::kAnsi, "a\\bb"},       // an ANSI text ends at a real blank
      {"\x1b[0m", TextKind::kAnsi, "\\x1b[0m"},
      {"\x1b"
       "9",
       TextKind::kMessage, "\\0339"},  // '9' is no octal digit
      {"\x1b"
       "a",
       TextKind::kMessage, "\\033a"},  // nor is 'a'
      {"\x1b"
       "5",
       TextKind::kMessage, "\\x1b\\5"},  // digit of both bases: escaped too
      {"\x1b"
       "0",
       TextKind::kMessage, "\\x1b\\x30"},  // "\0" would start a number
      {"\x07"
       "b",
       TextKind::kMessage, "\\07b"},  // "\b" would be a blank
      {"\x08"
       "8",
       TextKind::kMessage, "\\0108"},  // one character longer than "\x8"
      {std::string("\0\0", 2), TextKind::kAnsi, "\\0\\0"},
      {std::string("\0"
                   "5",
                   2),
       TextKind::kMessage, "\\00\\5"},
      {"\x80\xff", TextKind::kMessage, "\x80\xff"},  // taken verbatim by the reader
      // As short as any line that gives the text: control bytes as they are,
      // and a ';' behind a final CR so that it does not pair with the line feed.
      {"\t\x1b a\r", TextKind::kMessage, "\t\x1b a\r;", Style::kCompact},
      {"a\rb;\\\n", TextKind::kMessage, "a\rb\\;\\\\\\n", Style::kCompact},
      {std::string("\t \r\0\0\0", 6), TextKind::kAnsi, "\t\\b\r\\0..", Style::kCompact},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(escape_text(c.bytes, c.kind, c.style), c.escaped);
    EXPECT_EQ(stored(decoded(c.escaped), c.kind), c.bytes);
  }
}

// Every byte followed by every byte, and a numeric escape between two
// digits, comes back from the decoder as the reader stores it, in both styles.
TEST(EscapeText, EveryPairOfBytesComesBack) {
  for (const Style style : {Style::kReadable, Style::kCompact}) {
    for (const TextKind kind : {TextKind::kMessage, TextKind::kAnsi}) {
      auto expect_back = [&](const std::string& bytes) {
        ASSERT_EQ(stored(decoded(escape_text(bytes, kind, style)), kind), bytes)
            << static_cast<int>(style) << " " << static_cast<int>(kind) << " "
            << static_cast<int>(static_cast<unsigned char>(bytes[0])) << " "
            << static_cast<int>(static_cast<unsigned char>(bytes[1]));
      };
      for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
          // The reader stores nothing but zeros behind an ANSI text's first zero.
          if (kind == TextKind::kAnsi && first == 0 && second != 0) continue;
          expect_back({static_cast<char>(first), static_cast<char>(second)});
        }
      }
      for (const char* digits : {"00", "07", "0b", "b0", "55", "x5", "X0", " 1", "+1"}) {
        for (int control = 1; control < 32; ++control) {
          expect_back(std::string(1, digits[0]) + static_cast<char>(control) + digits[1]);
        }
      }
    }
  }
}

// Compiles a source with the compiler's own reader and writer.
std::string compile(const test_support::TempDir& dir, const std::string& source) {
  dir.write("in.src", source);
  platform::RealDisk disk;
  compiler::HeapMemory memory;
  compiler::LanguageTables tables;
  test_support::CapturedStream err;
  EXPECT_TRUE(compiler::create_language_tables(tables, memory, err.get()));
  EXPECT_EQ(compiler::read_language_source(disk, (dir / "in.src").c_str(), tables, err.get()), 0)
      << source << err.text();
  EXPECT_EQ(compiler::write_language_file(disk, (dir / "out.lng").c_str(), tables, err.get()), 0);
  return dir.read("out.lng");
}

TEST(DecompileLanguageFile, GivesASourceThatCompilesToTheSameBytes) {
  const std::string sources[] = {
      "", "L0\n", "L3\nLFirst\\n\nL\\x1b5 \\0101;c\nLBye \n",
      "P-1\nP0 Alpha\n",                             // an empty default string
      "P7 Seven\nP3 Three\n",                        // no default line; names out of code order
      "P-1 Default\nP5 Old\nP5 New\nP6 Gone\nP6\n",  // overwritten names, and one set back
      "P-1 D\nP0 A\nP1 B\nP0 C\nP1 E\n", "P1 ;not a comment\tx\n",
      "A0041 x\nA0000 ;\nA001b \\x1b[0m\nA0020 \\b\\0\\0\nAffff \\\\\\;\n", "T1 2\nTffff 0\nU0 0\n",
      // Lines as long as a line can be, and CRs that only a last line keeps.
      "L1\nL" + std::string(251, '\t') + "\r", "A0041 " + std::string(246, '\x01') + "\r",
      "A0041 \\x" + std::string(244, '\xbb') + "\n", "P-1 D\nP5 " + std::string(247, 'n') + "\r",
      "P9" + std::string(251, 'n') + "\n",
      std::string("P7 last\r\0 a zero byte ends a name\nP8 x\n", 39),
      "P-\v+" + std::string(249, 'n') + "\n",  // no number: code 0
  };
  for (const std::string& source : sources) {
    test_support::TempDir dir;
    const std::string bytes = compile(dir, source);
    const auto decoding = compiler::decode_language_file(bytes);
    ASSERT_TRUE(decoding.file) << decoding.problem;
    const Decompilation decompiled = decompile_language_file(*decoding.file);
    ASSERT_TRUE(decompiled.source) << source << ": " << decompiled.problem;
    ASSERT_EQ(compile(dir, *decompiled.source).size(), bytes.size()) << *decompiled.source;
    EXPECT_EQ(compile(dir, *decompiled.source), bytes) << source << "\n" << *decompiled.source;
  }
}

TEST(DecompileLanguageFile, ReproducesTheSourceOfTheWorkedExample) {
  test_support::TempDir dir;
  const std::string bytes = compile(
      dir, "L2\nLHi there\\n\nLCalling\\x07\nT12 3F\nP-1 Generic\nP0 Alpha\nA001B \\x1b[0m\n");
  const Decompilation decompiled =
      decompile_language_file(*compiler::decode_language_file(bytes).file);
  EXPECT_EQ(decompiled.source,
            "; Language source written by cvtool decompile.\n"
            "; Messages; the first line declares how many follow.\n"
            "L2\n"
            "LHi there\\n\n"
            "LCalling\\x7\n"
            "; Terminal mode remaps.\n"
            "T12 3f\n"
            "; ANSI translate entries.\n"
            "A001b \\x1b[0m\n"
            "; Product names; the default first.\n"
            "P-1 Generic\n"
            "P0 Alpha\n");
}

struct Tables {
  std::vector<std::uint32_t> message_fixups;
  std::string messages;
  std::vector<std::uint32_t> product_fixups = std::vector<std::uint32_t>(256, 0);
  std::string products;
  std::string ansi;  // whole entries
  int ansi_count = 0;
};

std::string file_of(const Tables& t) {
  Bytes file;
  file.u16(t.message_fixups.size()).u16(t.messages.size());
  for (auto fixup : t.message_fixups) file.u32(fixup);
  file.text(t.messages).u16(0).u16(0).u16(256).u16(t.products.size());
  for (auto fixup : t.product_fixups) file.u32(fixup);
  file.text(t.products).u16(t.ansi_count).u16(t.ansi.size()).text(t.ansi);
  return file.str();
}

TEST(DecompileLanguageFile, RefusesWhatNoSourceGives) {
  using namespace std::string_literals;
  auto products = [](std::string characters, std::vector<std::pair<int, int>> fixups) {
    Tables t;
    t.products = std::move(characters);
    for (auto [code, fixup] : fixups) t.product_fixups[code] = fixup;
    return t;
  };
  Tables out_of_order;
  out_of_order.message_fixups = {3, 0};
  out_of_order.messages = "Hi\0Yo\0"s;
  Tables empty_message;
  empty_message.message_fixups = {0, 3};
  empty_message.messages = "Hi\0\0"s;
  Tables left_over;
  left_over.message_fixups = {0};
  left_over.messages = "Hi\0x\0"s;
  Tables long_message;
  long_message.message_fixups = {0};
  long_message.messages = std::string(300, 'a') + '\0';
  Tables ansi_behind_zero;
  ansi_behind_zero.ansi =
      "\x41\x00\x03"
      "a\0b"s;
  ansi_behind_zero.ansi_count = 1;

  const struct {
    Tables tables;
    std::string problem;
  } cases[] = {
      {out_of_order, "message 0 starts at fixup 3, not at 0 right behind the message before it"},
      {empty_message, "message 1 is empty, and a source line with an empty message is no message"},
      {left_over, "2 bytes of message characters lie behind the last message"},
      {long_message,
       "message 0 needs a source line of 301 characters, more than the 253 a line holds"},
      {products("D\0 A\0"s, {{0, 2}}),
       "the product name at fixup 2 starts with a blank, which no 'P' line keeps"},
      {products("D\0A \0"s, {{0, 2}}),
       "the product name at fixup 2 ends with a blank, which no 'P' line keeps"},

      {products("D\0A\nB\0"s, {{0, 2}}),
       "the product name at fixup 2 holds a line feed, which no 'P' line keeps"},
      {products("D\0\0"s, {{0, 2}}),
       "the product name at fixup 2 is empty, and a 'P' line without a name stores none"},
      {products("D\0A\0"s, {{0, 2}, {1, 2}}),
       "product codes 0 and 1 share the name at fixup 2, and each source line stores a name of its "
       "own"},
      {products("D\0AB\0"s, {{0, 3}}),
       "product code 0 has fixup 3, which is not the start of a product name"},
      {products("D\0A"s, {}), "the product characters do not end with a zero byte"},
      {products(""s, {{9, 1}}), "product code 9 has fixup 1 but there are no product names"},
      {ansi_behind_zero,
       "ANSI entry 0 holds bytes behind a zero byte, which the reader never stores"},
  };
  for (const auto& c : cases) {
    const std::string bytes = file_of(c.tables);  // the decoding points into it
    const auto decoding = compiler::decode_language_file(bytes);
    ASSERT_TRUE(decoding.file) << decoding.problem;
    const Decompilation decompiled = decompile_language_file(*decoding.file);
    EXPECT_FALSE(decompiled.source);
    EXPECT_EQ(decompiled.problem, c.problem);
  }
}

// With every code naming a name of its own, a name no code keeps has no
// line that could have been named again after it.
TEST(DecompileLanguageFile, RefusesAnOverwrittenNameWhenEveryCodeKeepsAnEarlierOne) {
  Tables t;
  t.products = std::string("D\0", 2);
  for (int code = 0; code < 256; ++code) {
    t.product_fixups[code] = static_cast<std::uint32_t>(t.products.size());
    t.products += "N" + std::to_string(code) + std::string(1, '\0');
  }
  const std::size_t orphan = t.products.size();
  t.products += std::string("Z\0", 2);
  const std::string bytes = file_of(t);
  const auto decoding = compiler::decode_language_file(bytes);
  ASSERT_TRUE(decoding.file) << decoding.problem;
  EXPECT_EQ(decompile_language_file(*decoding.file).problem,
            "the product name at fixup " + std::to_string(orphan) +
                " belongs to no code, and no later line could have named one again");
}

}  // namespace
}  // namespace cvtool
