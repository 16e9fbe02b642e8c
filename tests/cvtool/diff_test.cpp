// cvtool diff: the differing fields of two records of one layout and of two
// compiled language files, and the files it refuses to compare.
#include <cstdio>
#include <string>

#include "tests/cvtool/cvtool_harness.h"

namespace cvtool_e2e {
namespace {

// Makes pairs of files with the real converters and compilers, some of them then patched byte by
// byte, and checks what cvtool diff reports for them as text and as JSON. Expected text is put
// together from line(), expected JSON by hand. RecordDiffTest runs its tests once for each layout
// and takes program and offsets from its parameter; DiffTest covers compiled language files and
// pairs that are refused. The files must be in the fixture's folder before cvtool runs. The exit
// status is 0 for no difference, 1 for some and 2 for files that do not compare.
std::string line(std::size_t offset, const std::string& name, const std::string& change) {
  // The offset takes 6 columns, the name 22, and two blanks follow each, 32 characters in all. A
  // longer name is not cut by the format but by this buffer, which leaves room for 37 characters
  // of name.
  char head[48];
  std::snprintf(head, sizeof head, "%6zu  %-22s  ", offset, name.c_str());
  return head + change + "\n";
}

// The one line, and the one JSON element, that say that the text
// references of Corvane.Prm hold only whether their text is present.
const std::string kPresenceNote =
    "note: netmail_path, netfile_path, hold_path, system_name and sysop_name hold only whether "
    "their text is present, not the text: a changed text is no difference\n";
// It has no comma behind it, so it has to be the last element: the expected arrays put it right
// before the closing "]", and an element in front of it brings its own comma.
const std::string kPresenceJson =
    "  {\"name\":\"(text references)\",\"presence_only\":{\"fields\":[\"netmail_path\","
    "\"netfile_path\",\"hold_path\",\"system_name\",\"sysop_name\"],\"note\":\"hold only "
    "whether their text is present, not the text: a changed text is no difference\"}}\n";

// The parameter gives the converter to run and the width that offsets depend on. An address table
// entry is four integers (zone, net, node, point) behind the first 2 bytes of Corvane.Prm, so
// entry(1) is 2 + 4 * 4 = 18 in the 32-bit layout and 2 + 4 * 2 = 10 in the 16-bit one.
class RecordDiffTest : public CvtoolRun, public testing::TestWithParam<ConverterBuild> {
 protected:
  // Tells the layouts apart by the integer width, 4 bytes or 2, for the offsets that are given as
  // a pair of numbers instead of a formula.
  bool wide() const { return GetParam().width == 4; }
  // Where entry k of the address table of Corvane.Prm begins.
  std::size_t entry(int k) const { return 2 + 4 * GetParam().width * k; }
  // Where Mail.Sys holds the node of its second address.
  std::size_t second_node() const { return wide() ? 176 : 170; }
};

// The second address changes and a third is added. Corvane.Prm shows both changes, each address
// with its zone and point.
TEST_P(RecordDiffTest, ListsTheFieldsThatDiffer) {
  convert(GetParam().program, "a", "Address 2:250/100\nAka 2:250/101\n");
  convert(GetParam().program, "b", "Address 2:250/100\nAka 2:250/102\nAka 1:2/3.4\n");
  const auto prm = cvtool({"diff", "a/Corvane.Prm", "b/Corvane.Prm"});
  EXPECT_EQ(prm.exit_status, 1);
  EXPECT_EQ(
      prm.out,
      line(entry(1), "address_table", "address 2:250/101.0 at entry 1 replaced by 2:250/102.0") +
          line(entry(2), "address_table", "address 1:2/3.4 added at entry 2") + kPresenceNote);
  EXPECT_EQ(prm.err, "");

  // The added 1:2/3.4 gives no line here, since Mail.Sys has room for two addresses only, and
  // those are named by net and node alone.
  const auto sys = cvtool({"diff", "a/Mail.Sys", "b/Mail.Sys"});
  EXPECT_EQ(sys.exit_status, 1);
  EXPECT_EQ(sys.out,
            line(second_node(), "addresses", "address 250/101 at entry 1 replaced by 250/102"));

  // Equal Mail.Sys files print nothing at all. Two equal Corvane.Prm would still print the
  // presence note, so this check could not be made with them in the same way.
  const auto same = cvtool({"diff", "a/Mail.Sys", "a/Mail.Sys"});
  EXPECT_EQ(same.exit_status, 0);
  EXPECT_EQ(same.out, "");
  EXPECT_EQ(same.err, "");
}

// The address tables compare as lists: an address added, removed or moved
// is one line, not a line for every entry behind it. Mail.Sys holds the
// primary and the second address alone.
TEST_P(RecordDiffTest, NamesAnAddressAddedRemovedOrMovedOnce) {
  // `full` gets nodes 1 to 15, which fill entries 0 to 14 of the table. `full_inserted` has node
  // 99 at entry 1 and so one address more than the table holds: node 15, last in the list, drops
  // out, and nodes 2 to 14 move up without a line of their own.
  std::string full = "Address 2:280/1\n";
  std::string full_inserted = "Address 2:280/1\nAka 2:280/99\n";
  for (int node = 2; node <= 15; ++node) {
    full += "Aka 2:280/" + std::to_string(node) + "\n";
    full_inserted += "Aka 2:280/" + std::to_string(node) + "\n";
  }
  // The primary address is compared with the primary alone, the others as a list. When 2:280/5 and
  // 2:280/6 change places, the first line therefore reports the new primary, and the second says
  // that 2:280/5 moved from entry 0 to entry 1; 2:280/6 gets no line for having left entry 1.
  // Where Mail.Sys sees another change than Corvane.Prm, it is because an address beyond the
  // second is out of its sight: an inserted Aka looks like a replaced one.
  const struct {
    const char* what;
    std::string a, b;
    std::string prm, sys;  // the lines of each diff; none when the files are the same
  } cases[] = {
      {"an Aka inserted", "Address 2:280/5\nAka 2:280/6\nAka 2:280/8\n",
       "Address 2:280/5\nAka 2:280/7\nAka 2:280/6\nAka 2:280/8\n",
       line(entry(1), "address_table", "address 2:280/7.0 added at entry 1"),
       line(second_node(), "addresses", "address 280/6 at entry 1 replaced by 280/7")},
      {"an Aka removed", "Address 2:280/5\nAka 2:280/6\nAka 2:280/7\nAka 2:280/8\n",
       "Address 2:280/5\nAka 2:280/6\nAka 2:280/8\n",
       line(entry(2), "address_table", "address 2:280/7.0 removed (was entry 2)"), ""},
      {"an Aka moved", "Address 2:280/5\nAka 2:280/6\nAka 2:280/7\nAka 2:280/9\n",
       "Address 2:280/5\nAka 2:280/9\nAka 2:280/6\nAka 2:280/7\n",
       line(entry(1), "address_table", "address 2:280/9.0 moved from entry 3 to entry 1"),
       line(second_node(), "addresses", "address 280/6 at entry 1 replaced by 280/9")},
      {"the primary address changed", "Address 2:280/5\nAka 2:280/6\n",
       "Address 2:280/4\nAka 2:280/6\n",
       line(entry(0), "address_table", "primary address 2:280/5.0  ->  2:280/4.0"),
       line(0, "addresses", "primary address 280/5  ->  280/4")},
      {"the primary address and the Aka swapped", "Address 2:280/5\nAka 2:280/6\n",
       "Address 2:280/6\nAka 2:280/5\n",
       line(entry(0), "address_table", "primary address 2:280/5.0  ->  2:280/6.0") +
           line(entry(1), "address_table", "address 2:280/5.0 moved from entry 0 to entry 1"),
       line(0, "addresses", "primary address 280/5  ->  280/6") +
           line(second_node(), "addresses", "address 280/5 moved from entry 0 to entry 1")},
      {"a second address where there was none", "Address 2:280/5\n",
       "Address 2:280/5\nAka 1:2/3.4\n",
       line(entry(1), "address_table", "address 1:2/3.4 added at entry 1"),
       line(second_node(), "addresses", "address 2/3 added at entry 1")},
      {"a full table with an Aka inserted: the last one is left out", full, full_inserted,
       line(entry(1), "address_table", "address 2:280/99.0 added at entry 1") +
           line(entry(14), "address_table", "address 2:280/15.0 removed (was entry 14)"),
       line(second_node(), "addresses", "address 280/2 at entry 1 replaced by 280/99")},
      {"an entry behind the end of the list (an Aka of zone 0 ends it) is compared as a field",
       "Address 2:280/5\nAka 0:280/6\nAka 2:280/8\n", "Address 2:280/5\nAka 0:280/6\nAka 2:280/9\n",
       line(entry(2), "address_table[2]", "2:280/8.0  ->  2:280/9.0"), ""},
  };
  for (const auto& c : cases) {
    // Puts the case's description into every failure message of this pass, those raised inside
    // convert() included.
    SCOPED_TRACE(c.what);
    // Each pass writes over the folders "a" and "b" of the one before, so both have to be
    // converted again before the diffs run.
    convert(GetParam().program, "a", c.a);
    convert(GetParam().program, "b", c.b);
    const auto prm = cvtool({"diff", "a/Corvane.Prm", "b/Corvane.Prm"});
    EXPECT_EQ(prm.exit_status, 1);
    EXPECT_EQ(prm.out, c.prm + kPresenceNote);
    EXPECT_EQ(prm.err, "");
    const auto sys = cvtool({"diff", "a/Mail.Sys", "b/Mail.Sys"});
    // An empty expectation means that the two Mail.Sys are equal, as when the third address is
    // removed and the first two stay.
    EXPECT_EQ(sys.exit_status, c.sys.empty() ? 0 : 1);
    EXPECT_EQ(sys.out, c.sys);
    EXPECT_EQ(sys.err, "");
  }
}

// An address on one side only has null for the other side. The offset is that of entry 1 in the
// first file, 18 or 10 by layout.
TEST_P(RecordDiffTest, GivesTheDifferingFieldsAsJson) {
  convert(GetParam().program, "a", "Address 2:250/100\nAka 2:250/101\n");
  convert(GetParam().program, "b", "Address 2:250/100\n");
  const std::string offset = std::to_string(entry(1));
  const auto result = cvtool({"diff", "--json", "a/Corvane.Prm", "b/Corvane.Prm"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out,
            "[\n  {\"name\":\"address_table\",\"change\":\"removed\",\"a\":{\"entry\":1,"
            "\"offset\":" +
                offset +
                ",\"value\":{\"zone\":2,\"net\":250,\"node\":101,\"point\":0}},\"b\":null},\n" +
                kPresenceJson + "]\n");
  EXPECT_EQ(result.err, "");
  // Mail.Sys has no text references to explain, so its array ends with the change itself and no
  // comma follows it.
  const auto sys = cvtool({"diff", "--json", "a/Mail.Sys", "b/Mail.Sys"});
  EXPECT_EQ(sys.exit_status, 1);
  EXPECT_EQ(sys.out,
            "[\n  {\"name\":\"addresses\",\"change\":\"removed\",\"a\":{\"entry\":1,"
            "\"offset\":" +
                std::to_string(second_node()) +
                ",\"value\":{\"net\":250,\"node\":101}},\"b\":null}\n]\n");
  // With nothing to report, the output is still a complete JSON array, where the text form prints
  // nothing.
  const auto same = cvtool({"diff", "--json", "a/Mail.Sys", "a/Mail.Sys"});
  EXPECT_EQ(same.exit_status, 0);
  EXPECT_EQ(same.out, "[\n]\n");
}

// Every kind of address change in JSON, each side with its entry, and the
// other fields as before.
TEST_P(RecordDiffTest, GivesTheAddressChangesAsJson) {
  // By node, the lists are 5 6 7 8 10 and 4 8 6 7 11 12. Node 5 gives way to 4 as the primary, 8
  // moves from entry 3 to entry 1, 10 is replaced by 11 at entry 4, and 12 is added at entry 5.
  // Nodes 6 and 7 keep their order and are not named.
  convert(GetParam().program, "a",
          "Address 2:280/5\nAka 2:280/6\nAka 2:280/7\nAka 2:280/8\nAka 2:280/10\n");
  convert(GetParam().program, "b",
          "Address 2:280/4\nAka 2:280/8\nAka 2:280/6\nAka 2:280/7\nAka 2:280/11\nAka "
          "2:280/12\n");
  std::string changed = dir.read("b/Corvane.Prm");
  // The reserved bytes begin where the fifteen table entries end: 2 + 15 * 16 = 242 in the 32-bit
  // layout, 2 + 15 * 8 = 122 in the 16-bit one.
  const std::size_t reserved = wide() ? 242 : 122;
  changed[reserved + 5] = 1;
  dir.write("b.prm", changed);
  // One side of an address change: its entry, the offset of that entry in the file, and the
  // address, which is in zone 2, net 280 and point 0 throughout this test.
  const auto side = [&](int k, int node) {
    return "{\"entry\":" + std::to_string(k) + ",\"offset\":" + std::to_string(entry(k)) +
           ",\"value\":{\"zone\":2,\"net\":280,\"node\":" + std::to_string(node) + ",\"point\":0}}";
  };
  // Every change ends in a comma, because the reserved bytes and the presence element follow.
  const auto change = [](const char* kind, const std::string& a, const std::string& b) {
    return "  {\"name\":\"address_table\",\"change\":\"" + std::string(kind) + "\",\"a\":" + a +
           ",\"b\":" + b + "},\n";
  };
  // The patched byte is number 5 of the reserved bytes, but "first" and the note count from the
  // start of the file: 247 in the 32-bit layout, 127 in the 16-bit one.
  const std::string at = std::to_string(reserved);
  const std::string size = wide() ? "680" : "394";
  const auto result = cvtool({"diff", "--json", "a/Corvane.Prm", "b.prm"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, "[\n" + change("primary", side(0, 5), side(0, 4)) +
                            change("moved", side(3, 8), side(1, 8)) +
                            change("replaced", side(4, 10), side(4, 11)) +
                            change("added", "null", side(5, 12)) +
                            "  {\"name\":\"reserved\",\"a\":{\"offset\":" + at +
                            ",\"value\":{\"size\":" + size + ",\"not_zero\":0},\"note\":\"" + size +
                            " bytes\"},\"b\":{\"offset\":" + at + ",\"value\":{\"size\":" + size +
                            ",\"not_zero\":1,\"first\":" + std::to_string(reserved + 5) +
                            "},\"note\":\"" + size + " bytes, 1 not zero, the first at " +
                            std::to_string(reserved + 5) + "\"}},\n" + kPresenceJson + "]\n");
  EXPECT_EQ(result.err, "");
}

// A present text reference holds a number that only the run that wrote it
// gives a meaning: two present ones are the same, a present and an absent
// one differ.
TEST_P(RecordDiffTest, TextReferencesCompareAsPresentOrAbsent) {
  convert(GetParam().program, "a", "Address 2:250/100\n");
  const std::string prm = dir.read("a/Corvane.Prm");
  // The reserved bytes end at 242 + 680 = 922 or 122 + 394 = 516, and this reference lies 8 bytes
  // behind that in either layout.
  const std::size_t hold = wide() ? 930 : 524;
  std::string renumbered = prm;
  // Only the lowest byte of the reference is written, here and for `absent`. The values 7 and 0
  // expected in the JSON below rest on its other bytes being zero already.
  renumbered[hold] = 7;
  dir.write("renumbered.prm", renumbered);
  std::string absent = prm;
  absent[hold] = 0;
  dir.write("absent.prm", absent);

  // Nothing else tells the two apart, and the note says so once.
  for (const char* form : {"--", "--json"}) {
    // "--" merely ends the options and so stands for the text form, which lets both forms share
    // one command of the same length.
    const auto same = cvtool({"diff", form, "a/Corvane.Prm", "renumbered.prm"});
    EXPECT_EQ(same.exit_status, 0) << form;
    // The note is printed although the files count as equal, and it does not raise the exit
    // status.
    EXPECT_EQ(same.out, std::string(form) == "--" ? kPresenceNote : "[\n" + kPresenceJson + "]\n");
  }
  const auto text = cvtool({"diff", "a/Corvane.Prm", "absent.prm"});
  EXPECT_EQ(text.exit_status, 1);
  EXPECT_EQ(text.out, line(hold, "hold_path", "present  ->  absent") + kPresenceNote);
  // The renumbered file is used here because its reference is known to be 7; the number in the
  // converter's own file is not fixed, and the JSON shows it.
  const auto json = cvtool({"diff", "--json", "renumbered.prm", "absent.prm"});
  EXPECT_EQ(json.exit_status, 1);
  const std::string at = std::to_string(hold);
  EXPECT_EQ(json.out, "[\n  {\"name\":\"hold_path\",\"a\":{\"offset\":" + at +
                          ",\"value\":{\"present\":true,\"reference\":7},\"note\":\"Hold "
                          "directory\"},\"b\":{\"offset\":" +
                          at +
                          ",\"value\":{\"present\":false,\"reference\":0},\"note\":\"Hold "
                          "directory\"}},\n" +
                          kPresenceJson + "]\n");
}

// Reserved bytes that are not zero in both files, in other places: the two
// sides would read the same, so the first byte that differs is shown.
TEST_P(RecordDiffTest, SidesThatWouldReadTheSameShowTheFirstByteThatDiffers) {
  convert(GetParam().program, "a", "Address 2:250/100\n");
  const std::size_t reserved = wide() ? 242 : 122;
  std::string one = dir.read("a/Corvane.Prm");
  std::string two = one;
  // Both files get one byte that is not zero, at the same place but with different values. Size,
  // count and first offset are then the same on both sides, for instance 680 bytes, 1 not zero,
  // the first at 247, and only the value of the byte tells them apart.
  one[reserved + 5] = 1;
  two[reserved + 5] = 2;
  dir.write("one.prm", one);
  dir.write("two.prm", two);
  const auto text = cvtool({"diff", "one.prm", "two.prm"});
  EXPECT_EQ(text.exit_status, 1);
  // The byte's number counts from the start of the field, so it is 5 in both layouts, and its
  // value is given as two hex digits.
  EXPECT_EQ(text.out,
            line(reserved, "reserved", "not zero [byte 5: 01]  ->  not zero [byte 5: 02]") +
                kPresenceNote);
  const auto json = cvtool({"diff", "--json", "one.prm", "two.prm"});
  EXPECT_EQ(json.exit_status, 1);
  EXPECT_NE(json.out.find("\"differing_byte\":{\"at\":5,\"value\":1}}"), std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"differing_byte\":{\"at\":5,\"value\":2}}}"), std::string::npos)
      << json.out;
}

// Runs every TEST_P above once for each converter. layout_name supplies the ending of the test
// names, since Google Test accepts no hyphen there and the layouts are called "32-bit" and
// "16-bit".
INSTANTIATE_TEST_SUITE_P(Layouts, RecordDiffTest, testing::ValuesIn(kConverters), layout_name);

// Has no parameter: each test names the compilers and converters it needs itself.
class DiffTest : public CvtoolRun, public testing::Test {};

// Two compiled language files, each the output of one compiler for one
// source, and the lines that tell them apart.
TEST_F(DiffTest, ListsTheDifferingFieldsOfTwoLanguageFiles) {
  // A line gives the field's offset in the first file, or in the second if only that one has it.
  // In the case of tables of different lengths, the first file has its product strings at 18 + 2 +
  // 256 * 4 = 1044. "Nine" exists in the second alone, whose strings begin at 1052, and "Other"
  // with its null takes 6 bytes, so its line says 1058. The same 6 is its fixup, and 6 + 5 bytes
  // make the product_bytes of 11.
  const struct {
    const char* what;
    const char* a_compiler;
    std::string a_source;
    const char* b_compiler;
    std::string b_source;
    std::string lines;
  } cases[] = {
      {"the two builds differ where the example's platform lines do; a shorter message is no "
       "difference of the ones behind it",
       LANGCOMPP_PATH, example_source(), LANGCOMP_PATH, example_source(),
       line(2, "message_bytes", "179  ->  178") +
           line(137, "message[4]", "\"Running under OS/2\\n\"  ->  \"Running under DOS\\n\"") +
           line(235, "unattended_remap[1]", "44 4401  ->  44 4400")},
      {"tables of different lengths are named, and runs of product codes", LANGCOMPP_PATH,
       "L1\nLOne\nP-1 Any\nA0041 a\n", LANGCOMPP_PATH, "L2\nLOne\nLTwo\nP-1 Other\nP9 Nine\n",
       line(0, "message_count", "1  ->  2") + line(2, "message_bytes", "4  ->  8") +
           line(16, "message[1]", "(none)  ->  \"Two\"") + line(18, "product_bytes", "4  ->  11") +
           line(1044, "product_string[0]",
                "\"Any\" (fixup 0, codes 0-255)  ->  \"Other\" (fixup 0, codes 0-8, 10-255)") +
           line(1058, "product_string[1]", "(none)  ->  \"Nine\"") +
           line(1044, "product[0-8]", "\"Any\"  ->  \"Other\"") +
           line(1044, "product[9]", "\"Any\" (fixup 0)  ->  \"Nine\" (fixup 6)") +
           line(1044, "product[10-255]", "\"Any\"  ->  \"Other\"") +
           line(1048, "ansi_entry_count", "1  ->  0") + line(1050, "ansi_bytes", "4  ->  0") +
           line(1052, "ansi[0]", "0041 \"a\"  ->  (none)")},
      {"tables of the same lengths pair up by position; a run of product codes that changed "
       "together is one line, and the fields around it that stayed are no difference",
       LANGCOMPP_PATH, "L2\nLOne\nLTwo\nT1 2\nP-1 Any\nP9 Nine\n", LANGCOMPP_PATH,
       "L2\nLOne\nLTwo\nT1 3\nP-1 All\nP9 Nine\n",
       line(22, "terminal_remap[0]", "1 2  ->  1 3") +
           line(1056, "product_string[0]", "\"Any\"  ->  \"All\"") +
           line(1056, "product[0-8]", "\"Any\"  ->  \"All\"") +
           line(1056, "product[10-255]", "\"Any\"  ->  \"All\"")},
      {"code 4 shares the others' name in A and has one of its own in B: a line of its own, not "
       "part of a run with the codes around it",
       LANGCOMPP_PATH, "P-1 Foo\n", LANGCOMPP_PATH, "P3 Bar\nP4 Bar\n",
       line(10, "product_bytes", "4  ->  8") +
           line(1036, "product_string[0]",
                "\"Foo\" (fixup 0, codes 0-255)  ->  \"Bar\" (fixup 0, codes 0-3, 5-255)") +
           line(1040, "product_string[1]", "(none)  ->  \"Bar\"") +
           line(1036, "product[0-3]", "\"Foo\"  ->  \"Bar\"") +
           line(1036, "product[4]", "\"Foo\" (fixup 0)  ->  \"Bar\" (fixup 4)") +
           line(1036, "product[5-255]", "\"Foo\"  ->  \"Bar\"")},
      {"as many fields in both, but one message fewer and one ANSI entry more: paired by "
       "position, message[1] would meet ansi[0], so they pair by name",
       LANGCOMPP_PATH, "L2\nLOne\nLTwo\n", LANGCOMPP_PATH, "L1\nLOne\nA0041 a\n",
       line(0, "message_count", "2  ->  1") + line(2, "message_bytes", "8  ->  4") +
           line(16, "message[1]", "\"Two\"  ->  (none)") +
           line(1052, "ansi_entry_count", "0  ->  1") + line(1054, "ansi_bytes", "0  ->  4") +
           line(1048, "ansi[0]", "(none)  ->  0041 \"a\"")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both calls pass their source through the same compile.src, so each has to finish its output
    // before the next one starts; the two results stay apart by name.
    compile(c.a_compiler, c.a_source, "a.lng");
    compile(c.b_compiler, c.b_source, "b.lng");
    const auto result = cvtool({"diff", "a.lng", "b.lng"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, c.lines);
    EXPECT_EQ(result.err, "");
  }
}

// Both files' second message points at the first one's text, so the bytes
// of "Two" are covered by no field; changed, they still make a difference.
TEST_F(DiffTest, BytesThatNoFieldCoversStillDiffer) {
  // The file holds two 2-byte numbers, then two 4-byte fixups at 4 and 8, then the text from 12
  // on: "One" with its null at 12 to 15, "Two" at 16 to 19.
  compile(LANGCOMPP_PATH, "L2\nLOne\nLTwo\n", "compiled.lng");
  std::string a = dir.read("compiled.lng");
  for (std::size_t at = 8; at < 12; ++at) a[at] = '\0';  // message[1]'s fixup: 0
  // Copied after the fixup is cleared, so that the byte at 16 is the only difference between the
  // two files.
  std::string b = a;
  b[16] = 't';
  dir.write("a.lng", a);
  dir.write("b.lng", b);
  const auto text = cvtool({"diff", "a.lng", "b.lng"});
  EXPECT_EQ(text.exit_status, 1);
  EXPECT_EQ(text.out, line(16, "(bytes)", "differ from here on"));
  const auto json = cvtool({"diff", "--json", "a.lng", "b.lng"});
  EXPECT_EQ(json.exit_status, 1);
  EXPECT_EQ(json.out,
            "[\n  {\"name\":\"(bytes)\",\"offset\":16,\"note\":\"the files differ from here on, "
            "in bytes that no field covers\"}\n]\n");
}

TEST_F(DiffTest, RefusesFilesOfDifferentKindsOrLayouts) {
  convert(CFGCONVP_PATH, "wide", "");
  convert(CFGCONV_PATH, "narrow", "");
  // An empty source still compiles to a language file, which is all that is needed for a pair of
  // different kinds.
  compile(LANGCOMPP_PATH, "", "empty.lng");
  // A file that is no record is tried as a compiled language file, whose first two bytes are the
  // message count, low byte first. Corvane.Cfg begins with "Sy", bytes 0x53 and 0x79, which read
  // as 0x7953 = 31059 and exceed the limit of 1000. When one file cannot be read, the message
  // names that file alone.
  const struct {
    std::string a, b, message;
  } cases[] = {
      {"wide/Corvane.Prm", "narrow/Corvane.Prm",
       "wide/Corvane.Prm is a Corvane.Prm in the 32-bit layout and narrow/Corvane.Prm a "
       "Corvane.Prm in the 16-bit layout; only files of one kind and layout compare"},
      {"narrow/Mail.Sys", "wide/Mail.Sys",
       "narrow/Mail.Sys is a Mail.Sys in the 16-bit layout and wide/Mail.Sys a Mail.Sys in the "
       "32-bit layout; only files of one kind and layout compare"},
      {"wide/Mail.Sys", "empty.lng",
       "wide/Mail.Sys is a Mail.Sys in the 32-bit layout and empty.lng a compiled language "
       "file; only files of one kind and layout compare"},
      {"empty.lng", "missing", "missing: cannot be opened"},
      {"wide/Corvane.Cfg", "empty.lng",
       "wide/Corvane.Cfg: not a Corvane.Prm, Mail.Sys or compiled language file: message count "
       "31059 is more than 1000"},
  };
  for (const auto& c : cases) {
    const auto result = cvtool({"diff", c.a, c.b});
    // Status 2 keeps a pair that cannot be compared apart from one that differs, which gives 1.
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "cvtool: " + c.message + "\n");
  }
}

}  // namespace
}  // namespace cvtool_e2e
