// cvtool show: every field of both records in both layouts and of a compiled
// language file, as text and as JSON, and every way a file can be refused.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/cvtool/cvtool_harness.h"

namespace cvtool_e2e {
namespace {

// One line of `show` as the format gives it.
std::string line(std::size_t offset, const std::string& name, const std::string& value,
                 const std::string& note = "") {
  // The columns take 6 + 2 + 22 + 2 = 32 characters and the end byte one more, so 48 leaves slack
  // for a name past its 22 columns. The longest name passed in here, unattended_remap_count, fills
  // those 22 exactly. A name over 37 characters would be cut by snprintf, not overflow the buffer.
  char head[48];
  std::snprintf(head, sizeof head, "%6zu  %-22s  ", offset, name.c_str());
  // The value is appended outside the buffer, so its length has no limit; one test passes 80
  // characters between quotes. An empty note drops the two spaces and the parentheses too, leaving
  // no trailing blanks in the expected line.
  return head + value + (note.empty() ? "" : "  (" + note + ")") + "\n";
}

// Its tests run once for each converter in kConverters, against files that converter has just
// written. Offsets are worked out from the width of one number in the layout, so one test body
// serves both.
class RecordShowTest : public CvtoolRun, public testing::TestWithParam<ConverterBuild> {
 protected:
  // Later values come from this text: 2:250/100.7 on private net 777 is stored as 2:777/7.0, the
  // point becoming the node, and 1:2/3 gives second_net 2 and second_node 3. Changing an address
  // here means changing the expected fields in the tests below.
  void SetUp() override {
    // A point address moved onto its private net, and a second address.
    convert(GetParam().program, "node", "Address 2:250/100.7\nPrivateNet 777\nAka 1:2/3\n");
  }
  // Picks between the two sets of sizes and fixed offsets. A width other than 4 is taken as the
  // narrow layout, whose offsets below fit only a width of 2.
  bool wide() const { return GetParam().width == 4; }
};

// The whole output is compared, not searched, so a field that is missing, added or out of order
// fails the test as surely as a wrong value.
TEST_P(RecordShowTest, ShowsEveryFieldOfCorvanePrm) {
  const auto result = cvtool({"show", "node/Corvane.Prm"});
  // An address is four numbers (zone, net, node, point): 16 bytes in the wide layout, 8 in the
  // narrow one.
  const std::size_t entry = 4 * GetParam().width;
  // Both sizes are the last reserved run's offset plus its 213 bytes: 958 + 213 = 1171 and 552 +
  // 213 = 765.
  std::string expected = "node/Corvane.Prm: Corvane.Prm, " + std::string(GetParam().layout) +
                         " layout, " + (wide() ? "1171" : "765") + " bytes\n" +
                         line(0, "version", "16", "control record version") +
                         line(1, "reserved", "zero", "1 byte") +
                         line(2, "address_table[0]", "2:777/7.0", "primary address") +
                         line(2 + entry, "address_table[1]", "1:2/3.0");
  // The table has 15 entries whatever the configuration fills, and the unused ones are still
  // shown. The last, k = 14, starts at 2 + 14 * 16 = 226 when wide and ends at 242; narrow, it
  // starts at 114 and ends at 122. Those ends are where the next reserved run begins.
  for (int k = 2; k < 15; ++k) {
    expected +=
        line(2 + k * entry, "address_table[" + std::to_string(k) + "]", "0:0/0.0", "unused");
  }
  // These offsets are written out because the reserved runs do not scale with the width: 242 + 680
  // = 922, but 122 + 394 = 516. From there both layouts have the same shape, since a text
  // reference takes 4 bytes in either one. Each line must start where the one before it ends.
  expected += wide() ? line(242, "reserved", "zero", "680 bytes") +
                           line(922, "netmail_path", "present", "NetMail directory") +
                           line(926, "netfile_path", "present", "NetFile directory") +
                           line(930, "hold_path", "present", "Hold directory") +
                           line(934, "reserved", "zero", "16 bytes") +
                           line(950, "system_name", "present", "System name") +
                           line(954, "sysop_name", "present", "Sysop's name") +
                           line(958, "reserved", "zero", "213 bytes")
                     : line(122, "reserved", "zero", "394 bytes") +
                           line(516, "netmail_path", "present", "NetMail directory") +
                           line(520, "netfile_path", "present", "NetFile directory") +
                           line(524, "hold_path", "present", "Hold directory") +
                           line(528, "reserved", "zero", "16 bytes") +
                           line(544, "system_name", "present", "System name") +
                           line(548, "sysop_name", "present", "Sysop's name") +
                           line(552, "reserved", "zero", "213 bytes");
  // The texts themselves are not in the file: said once, not on each field.
  expected +=
      "note: netmail_path, netfile_path, hold_path, system_name and sysop_name hold only whether "
      "their text is present, not the text: a changed text is no difference\n";
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, expected);
  EXPECT_EQ(result.err, "");
}

// Unlike Corvane.Prm, this record holds the path texts themselves, so they are shown quoted and
// not as present or absent.
TEST_P(RecordShowTest, ShowsEveryFieldOfMailSys) {
  const auto result = cvtool({"show", "node/Mail.Sys"});
  const std::size_t w = GetParam().width;
  // Offset of the first path array; the bytes between the first number and it are reserved, 12 - 4
  // = 8 or 8 - 2 = 6. Two arrays of 80 bytes and three numbers follow, which gives the sizes
  // expected below: 12 + 160 + 12 = 184 and 8 + 160 + 6 = 174.
  const std::size_t mail = wide() ? 12 : 8;
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out,
            "node/Mail.Sys: Mail.Sys, " + std::string(GetParam().layout) + " layout, " +
                (wide() ? "184" : "174") + " bytes\n" +
                line(0, "primary_node", "7", "node of the primary address") +
                line(w, "reserved", "zero", std::to_string(mail - w) + " bytes") +
                line(mail, "mail_path", "\"Mail/Netmail\\\"", "NetMail directory") +
                line(mail + 80, "file_path", "\"Mail/Files\\\"", "NetFile directory") +
                line(mail + 160, "primary_net", "777", "net of the primary address") +
                line(mail + 160 + w, "second_node", "3", "node of the second address") +
                line(mail + 160 + 2 * w, "second_net", "2", "net of the second address"));
  EXPECT_EQ(result.err, "");
}

// In JSON the note is a key of the file's object, beside its fields.
TEST_P(RecordShowTest, JsonNamesTheFieldsThatHoldOnlyWhetherATextIsPresent) {
  const auto result = cvtool({"show", "--json", "node/Corvane.Prm"});
  EXPECT_EQ(result.exit_status, 0);
  // The end of the document is enough here: it starts inside the last field's note, which proves
  // that presence_only follows the closed fields array and is not itself a field.
  const std::string tail =
      "\"note\":\"213 bytes\"}\n],\"presence_only\":{\"fields\":[\"netmail_path\","
      "\"netfile_path\",\"hold_path\",\"system_name\",\"sysop_name\"],\"note\":\"hold only "
      "whether their text is present, not the text: a changed text is no difference\"}}\n]\n";
  // Has to stop the test: with a shorter output the subtraction below would wrap around and substr
  // would throw.
  ASSERT_GE(result.out.size(), tail.size());
  EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail) << result.out;
  // rfind with position 0 matches only at the very start of the text.
  EXPECT_EQ(result.out.rfind("[\n{\"file\":\"node/Corvane.Prm\",\"kind\":\"Corvane.Prm\",", 0), 0u);
  EXPECT_EQ(result.err, "");
}

// Numbers stay numbers in JSON, and a reserved run becomes an object with its size and its count
// of bytes that are not zero, where the text form has only a word. The paths' closing backslash is
// doubled, as JSON requires; the text form prints it single.
TEST_P(RecordShowTest, JsonHoldsTheSameFields) {
  const auto result = cvtool({"show", "--json", "node/Mail.Sys"});
  const std::size_t w = GetParam().width;
  const std::size_t mail = wide() ? 12 : 8;
  // Turns a size into text as well as an offset, as the reserved run below shows.
  const auto at = [](std::size_t offset) { return std::to_string(offset); };
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(
      result.out,
      "[\n{\"file\":\"node/Mail.Sys\",\"kind\":\"Mail.Sys\",\"layout\":\"" +
          std::string(GetParam().layout) + "\",\"size\":" + (wide() ? "184" : "174") +
          ",\"fields\":[\n"
          "  {\"offset\":0,\"name\":\"primary_node\",\"value\":7,\"note\":\"node of the primary "
          "address\"},\n"
          "  {\"offset\":" +
          at(w) + ",\"name\":\"reserved\",\"value\":{\"size\":" + at(mail - w) +
          ",\"not_zero\":0},\"note\":\"" + at(mail - w) +
          " bytes\"},\n"
          "  {\"offset\":" +
          at(mail) +
          ",\"name\":\"mail_path\",\"value\":\"Mail/Netmail\\\\\",\"note\":\"NetMail "
          "directory\"},\n"
          "  {\"offset\":" +
          at(mail + 80) +
          ",\"name\":\"file_path\",\"value\":\"Mail/Files\\\\\",\"note\":\"NetFile directory\"},\n"
          "  {\"offset\":" +
          at(mail + 160) +
          ",\"name\":\"primary_net\",\"value\":777,\"note\":\"net of the primary address\"},\n"
          "  {\"offset\":" +
          at(mail + 160 + w) +
          ",\"name\":\"second_node\",\"value\":3,\"note\":\"node of the second address\"},\n"
          "  {\"offset\":" +
          at(mail + 160 + 2 * w) +
          ",\"name\":\"second_net\",\"value\":2,\"note\":\"net of the second address\"}\n"
          "]}\n]\n");
  EXPECT_EQ(result.err, "");
}

// Reserved bytes and path arrays that the converter never writes so are
// still shown, with what is odd about them.
TEST_P(RecordShowTest, SaysWhatIsOddInARecord) {
  // Starts from the converter's own files and alters single bytes, so the sizes still fit the
  // layout and the records are shown, not refused.
  std::string prm = dir.read("node/Corvane.Prm");
  prm[0] = 17;
  prm[1] = 'x';
  dir.write("odd.prm", prm);
  std::string sys = dir.read("node/Mail.Sys");
  const std::size_t mail = wide() ? 12 : 8;
  // The text is 13 characters, so its zero byte is at index 13. With that gone, the zero at index
  // 14 ends the text, which now includes the control byte, shown as <0D>.
  sys[mail + 13] = '\r';  // a control byte in place of the zero byte behind "Mail/Netmail\"
  sys[mail + 79] = 'x';   // behind the zero byte of the text
  // Fills the array to its last byte. The expected value is exactly 80 characters, so reading must
  // stop at the array's end and not run on into primary_net.
  for (std::size_t i = 0; i < 80; ++i) sys[mail + 80 + i] = 'f';  // no zero byte at all
  dir.write("odd.sys", sys);
  const auto result = cvtool({"show", "odd.prm", "odd.sys"});
  EXPECT_EQ(result.exit_status, 0);
  // The two lines are searched as one string, so they must also be adjacent and in this order.
  EXPECT_NE(result.out.find(line(0, "version", "17", "control record version, not 16") +
                            line(1, "reserved", "not zero", "1 byte, 1 not zero, the first at 1")),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find(line(mail, "mail_path", "\"Mail/Netmail\\<0D>\"",
                                 "NetMail directory, bytes behind its zero byte not zero") +
                            line(mail + 80, "file_path", "\"" + std::string(80, 'f') + "\"",
                                 "NetFile directory, no zero byte ends it")),
            std::string::npos)
      << result.out;
}

// Hold's reference absent beside NetFile's present one, and an entry whose
// point alone is set: neither may read as its neighbour or as unused.
TEST_P(RecordShowTest, TellsLookAlikeFieldsApart) {
  std::string prm = dir.read("node/Corvane.Prm");
  // The same offsets as in ShowsEveryFieldOfCorvanePrm; netfile_path is the 4-byte reference just
  // before.
  const std::size_t hold = wide() ? 930 : 524;
  const std::size_t netfile = hold - 4;
  // The whole reference is cleared, since one byte left over would still make it present.
  for (std::size_t i = 0; i < 4; ++i) prm[hold + i] = '\0';
  const std::size_t entry = 4 * GetParam().width;
  const std::size_t third = 2 + 2 * entry;
  // The point is the fourth number of the entry: offset 34 + 12 = 46 when wide, 18 + 6 = 24 when
  // narrow. Setting its lowest byte is enough, as the rest of the unused entry is zero.
  prm[third + 3 * GetParam().width] = 5;  // 0:0/0.5
  dir.write("odd.prm", prm);

  const auto text = cvtool({"show", "odd.prm"});
  EXPECT_EQ(text.exit_status, 0);
  // The untouched entry behind it is matched too, to show that "unused" is still said where all
  // four numbers are zero.
  EXPECT_NE(text.out.find(line(third, "address_table[2]", "0:0/0.5") +
                          line(third + entry, "address_table[3]", "0:0/0.0", "unused")),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find(line(netfile, "netfile_path", "present", "NetFile directory") +
                          line(hold, "hold_path", "absent", "Hold directory")),
            std::string::npos)
      << text.out;

  const auto json = cvtool({"show", "--json", "odd.prm"});
  EXPECT_EQ(json.exit_status, 0);
  const std::string offset = std::to_string(netfile);
  // JSON adds the stored reference to the present flag, so an absent text can be told by its 0 as
  // well.
  EXPECT_NE(json.out.find("{\"offset\":" + offset +
                          ",\"name\":\"netfile_path\",\"value\":{\"present\":true,\"reference\":2},"
                          "\"note\":\"NetFile directory\"},\n  {\"offset\":" +
                          std::to_string(hold) +
                          ",\"name\":\"hold_path\",\"value\":{\"present\":false,\"reference\":0},"
                          "\"note\":\"Hold directory\"}"),
            std::string::npos)
      << json.out;
  // The two closing braces directly after the point show that a field without a note has no note
  // key at all, not an empty one.
  EXPECT_NE(json.out.find("\"name\":\"address_table[2]\",\"value\":{\"zone\":0,\"net\":0,"
                          "\"node\":0,\"point\":5}},"),
            std::string::npos)
      << json.out;
}

// layout_name supplies the suffix of each test's name, so a failure tells which layout it was.
INSTANTIATE_TEST_SUITE_P(Layouts, RecordShowTest, testing::ValuesIn(kConverters), layout_name);

// Not parameterized like the records: a compiled language file has one layout for both builds.
class LanguageShowTest : public CvtoolRun, public testing::Test {};

// Offsets can be checked by hand. Nine 4-byte fixups after the two counts put the texts at 4 + 36
// = 40, and a message sits at 40 plus its fixup: 40 + 63 = 103. The 256 product fixups put their
// strings at 243 + 1024 = 1267. A product line carries its string's offset, not its slot's, so the
// offsets step back there. An ANSI entry is 3 bytes plus its text: 1302 + 3 + 4 = 1309. A change
// to the example source moves everything behind it.
TEST_F(LanguageShowTest, ShowsEveryTableOfACompiledLanguageFile) {
  compile(LANGCOMPP_PATH, example_source(), "English.Lng");
  const auto result = cvtool({"show", "English.Lng"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out,
            "English.Lng: compiled language file, one layout for both builds, 1317 bytes\n" +
                line(0, "message_count", "9") + line(2, "message_bytes", "179") +
                line(40, "message[0]", "\"Welcome to the Corvane mailer\\r\\n\"", "fixup 0") +
                line(72, "message[1]", "\"Press Escape to enter the BBS\\n\"", "fixup 32") +
                line(103, "message[2]", "\"Calling %s \"", "fixup 63") +
                line(115, "message[3]", "\"Connected at %u baud\\n\"", "fixup 75") +
                line(137, "message[4]", "\"Running under OS/2\\n\"", "fixup 97") +
                line(157, "message[5]", "\"No carrier\\n\"", "fixup 117") +
                line(169, "message[6]", "\"Mail for %s; please wait\\n\"", "fixup 129") +
                line(195, "message[7]", "\"File %s received\\x07\\n\"", "fixup 155") +
                line(214, "message[8]", "\"Bye \"", "fixup 174") +
                line(219, "terminal_remap_count", "2") + line(221, "terminal_remap[0]", "1b 2d00") +
                line(225, "terminal_remap[1]", "3b 3b00") +
                line(229, "unattended_remap_count", "2") +
                line(231, "unattended_remap[0]", "1b 2d00") +
                line(235, "unattended_remap[1]", "44 4401") + line(239, "product_count", "256") +
                line(241, "product_bytes", "31") +
                line(1267, "product_string[0]", "\"Unknown mailer\"", "fixup 0, codes 2-255") +
                line(1282, "product_string[1]", "\"Corvane\"", "fixup 15, code 0") +
                line(1290, "product_string[2]", "\"Pellmor\"", "fixup 23, code 1") +
                line(1282, "product[0]", "\"Corvane\"", "fixup 15") +
                line(1290, "product[1]", "\"Pellmor\"", "fixup 23") +
                line(1267, "product[2-255]", "\"Unknown mailer\"", "fixup 0") +
                line(1298, "ansi_entry_count", "3") + line(1300, "ansi_bytes", "15") +
                line(1302, "ansi[0]", "001b \"\\x1B[0m\"", "length 4") +
                line(1309, "ansi[1]", "0007 \"\\x07\"", "length 1") +
                line(1313, "ansi[2]", "0020 \" \"", "length 1"));
  EXPECT_EQ(result.err, "");
}

TEST_F(LanguageShowTest, JsonGivesEveryProductCodeAndEveryByteOfATextAsItIs) {
  // The byte E9 goes into the source raw, while \x1b and \0 are left as escapes for the compiler
  // to turn into bytes. P-1 sets the string for codes without a line of their own.
  compile(LANGCOMP_PATH, "L1\nLCaf\xe9\\x1b\nP-1 Any\nP7 Seven\nA0041 \\0\n", "small.lng");
  const auto result = cvtool({"show", "--json", "small.lng"});
  EXPECT_EQ(result.exit_status, 0);
  const std::string& json = result.out;
  EXPECT_EQ(json.rfind("[\n{\"file\":\"small.lng\",\"kind\":\"compiled language file\","
                       "\"layout\":\"common\",\"size\":1064,\"fields\":[\n",
                       0),
            0u)
      << json;
  for (const char* field : {
           "  "
           "{\"offset\":8,\"name\":\"message[0]\",\"value\":{\"fixup\":0,\"text\":"
           "\"Caf\\u00E9\\u001B\"},\"note\":\"fixup 0\"},\n",
           "  "
           "{\"offset\":1046,\"name\":\"product[6]\",\"value\":{\"fixup\":0,\"text\":\"Any\"},"
           "\"note\":\"fixup 0\"},\n",
           "  "
           "{\"offset\":1050,\"name\":\"product[7]\",\"value\":{\"fixup\":4,\"text\":\"Seven\"},"
           "\"note\":\"fixup 4\"},\n",
           "  "
           "{\"offset\":1060,\"name\":\"ansi[0]\",\"value\":{\"code\":65,\"text\":\"\\u0000\"},"
           "\"note\":\"length 1\"}\n]}\n]\n",
       }) {
    EXPECT_NE(json.find(field), std::string::npos) << field << json;
  }
}

// Every file given is shown; one that cannot be shown gets its one line on
// standard error and makes the status 2. In JSON a document that left a file
// out would mislead, so there is none.
TEST_F(LanguageShowTest, ShowsTheGoodFilesAndNamesTheBadOne) {
  // An empty source still compiles to 1040 bytes: the counts and the 256 product fixups are there
  // without any text.
  compile(LANGCOMPP_PATH, "", "empty.lng");
  // The added text is 12 characters long, the number the error message must report.
  dir.write("bad.lng", dir.read("empty.lng") + "12 bytes ...");
  // The good file stands on both sides of the bad one, to prove that the run goes on after a
  // refusal.
  const auto text = cvtool({"show", "empty.lng", "bad.lng", "empty.lng"});
  EXPECT_EQ(text.exit_status, 2);
  // Cuts at the first blank line and keeps the newline before it. Without a blank line, npos + 1
  // wraps to 0 and the piece is empty, which the next check catches.
  const std::string one = text.out.substr(0, text.out.find("\n\n") + 1);
  EXPECT_EQ(
      one.rfind("empty.lng: compiled language file, one layout for both builds, 1040 bytes\n", 0),
      0u);
  // One blank line separates the two files shown; the refused one leaves no gap of its own.
  EXPECT_EQ(text.out, one + "\n" + one);
  EXPECT_EQ(text.err,
            "cvtool: bad.lng: not a Corvane.Prm, Mail.Sys or compiled language file: 12 bytes left "
            "after the ANSI table\n");

  const auto json = cvtool({"show", "--json", "empty.lng", "bad.lng"});
  EXPECT_EQ(json.exit_status, 2);
  EXPECT_EQ(json.out, "");
  // The error line is the same in both forms: --json changes standard output only.
  EXPECT_EQ(json.err, text.err);
}

TEST_F(LanguageShowTest, RefusesWhatFitsNoLayoutWithOneLine) {
  compile(LANGCOMPP_PATH, "L1\nLHi\n", "one.lng");
  const std::string one = dir.read("one.lng");
  dir.write("empty", "");
  // The text of "Hi" with its zero byte starts at 2 + 2 + 4 = 8, so a cut at 10 leaves 2 of its 3
  // bytes.
  dir.write("short.lng", one.substr(0, 10));
  std::string too_many = one;
  // The count is stored low byte first: 3 * 256 + 0xE9 (233) = 1001, one above the limit. The file
  // is far too short for so many messages, yet the count is what must be named.
  too_many[0] = static_cast<char>(0xE9);  // 1001 messages
  too_many[1] = 3;
  dir.write("too-many.lng", too_many);
  dir.write("huge", std::string(70000, '\0'));
  dir.make_dir("folder");
  // Goes before problems found in a file's contents. A file that cannot be opened, a folder and a
  // file over the size limit are refused in other words.
  const std::string prefix = "not a Corvane.Prm, Mail.Sys or compiled language file: ";
  const struct {
    std::string file;
    std::string problem;
  } cases[] = {
      {"missing.lng", "cannot be opened"},
      {"folder", "is a folder"},
      {"empty", prefix + "the file ends inside the message count (0 of 2 bytes)"},
      {"short.lng", prefix + "the file ends inside the message characters (2 of 3 bytes)"},
      {"too-many.lng", prefix + "message count 1001 is more than 1000"},
      {"huge",
       "is larger than 65536 bytes, more than any Corvane.Prm, Mail.Sys or compiled "
       "language file"},
  };
  for (const auto& c : cases) {
    // The empty string stands for a run without an option and is not passed on.
    for (const char* option : {"", "--json"}) {
      std::vector<std::string> arguments = {"show", c.file};
      // Puts the option between the verb and the file name.
      if (*option) arguments.insert(arguments.begin() + 1, option);
      const auto result = cvtool(arguments);
      EXPECT_EQ(result.exit_status, 2) << c.file;
      // Nothing may reach standard output, not even an empty JSON array.
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "cvtool: " + c.file + ": " + c.problem + "\n");
    }
  }
}

}  // namespace
}  // namespace cvtool_e2e
