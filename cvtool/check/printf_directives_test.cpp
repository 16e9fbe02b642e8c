/*
 * Checks the directive scanner by the written forms and value types it finds, then the sentences
 * made from two scanned messages, and last the way a list of directives is named. The expected
 * sentences are compared word for word, so a change of wording in directive_difference,
 * describe_value or name_directives has to be made here too. Every list comes from
 * printf_directives, which means a scanner error can also show up in the later tests.
 */
#include "cvtool/check/printf_directives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cvtool {
namespace {

// Leaves out the values, so that a whole scan can be compared with a plain list of strings.
std::vector<std::string> written(const std::vector<PrintfDirective>& directives) {
  std::vector<std::string> list;
  for (const PrintfDirective& directive : directives) list.push_back(directive.written);
  return list;
}

TEST(PrintfDirectivesTest, DirectivesWithTheirFlagsWidthPrecisionAndLength) {
  // Packs the edge cases into one text: "100%%" adds nothing to the list, "%c%02x" and "%.*s% s"
  // stand without a gap, the space in "% s" is a flag, and the last '%' ends the text.
  const auto directives = printf_directives("%-5d of %ld at 100%% %c%02x %.*s% s %hu%");
  EXPECT_EQ(written(directives),
            (std::vector<std::string>{"%-5d", "%ld", "%c", "%02x", "%.*s", "% s", "%hu", "%"}));
  EXPECT_EQ(directives[1].values, std::vector<PrintfValue>{PrintfValue::kLongNumber});
  // The '*' precision takes its number before the text, as printf fetches them.
  EXPECT_EQ(directives[4].values,
            (std::vector<PrintfValue>{PrintfValue::kNumber, PrintfValue::kText}));
  EXPECT_EQ(directives[5].values, std::vector<PrintfValue>{PrintfValue::kText});
  // A '%' with nothing behind it still counts as a directive, with one unknown value.
  EXPECT_EQ(directives[7].values, std::vector<PrintfValue>{PrintfValue::kUnknown});
  EXPECT_TRUE(printf_directives("100%% done, no value").empty());
}

// What goes wrong when a translation's directives differ from the
// reference's, pair by pair.
TEST(PrintfDirectivesTest, DifferencesSayWhatGoesWrong) {
  // An empty difference means the two agree. In "100% sicher" the space is read as a flag and the
  // 's' as the conversion, so the message reads a text nobody passes. "%s at %d" against "%d: %s"
  // stops at the first value, text against number, and the second mismatch is not told. "%x" and
  // "%hhx" both take an int, so only their form differs.
  const struct {
    const char* reference;
    const char* translation;
    std::string difference;
  } cases[] = {
      {"Calling %s ", "Rufe %s an", ""},
      {"%d%% done", "%d%% fertig", ""},
      {"Connected at %u baud\n", "Verbunden mit %s\n",
       "the mailer passes a number where this message reads a text"},
      {"File %s received", "Datei %d empfangen",
       "the mailer passes a text where this message reads a number"},
      {"File %s received", "Datei empfangen",
       "the mailer passes a text for '%s' that this message does not show"},
      {"Bye", "Tschuess %s", "this message reads a text that the mailer does not pass"},
      {"100%% sure", "100% sicher", "this message reads a text that the mailer does not pass"},
      {"%s at %d", "%d: %s", "the mailer passes a text where this message reads a number"},
      {"%5d calls", "%-5d Anrufe",
       "the same value is shown in another form: '%-5d' where the reference has '%5d'"},
      {"%02x", "%02X",
       "the same value is shown in another form: '%02X' where the reference has '%02x'"},
      {"%d bytes", "%ld Bytes",
       "the mailer passes a number where this message reads a long number"},
      {"%*d", "%d", "the mailer passes a number for '%*d' that this message does not show"},
      // Length modifiers are read longest first: "ll" is not "l" and a
      // conversion 'l', nor "hh" an "h" and a conversion 'h'.
      {"%ld items", "%lld Dinge",
       "the mailer passes a long number where this message reads a wide number"},
      {"%lld items", "%ld Dinge",
       "the mailer passes a wide number where this message reads a long number"},
      {"%x", "%hhx",
       "the same value is shown in another form: '%hhx' where the reference has '%x'"},
      {"%hd", "%hhd",
       "the same value is shown in another form: '%hhd' where the reference has '%hd'"},
      // printf reads a double for "%lf" as for "%f"; "%Lf" is a long double.
      {"%.1f%%", "%.1lf%%",
       "the same value is shown in another form: '%.1lf' where the reference has '%.1f'"},
      {"%f", "%Lf",
       "the mailer passes a floating-point number where this message reads a long "
       "floating-point number"},
      {"%d", "%y", "'%y' is no directive printf knows: what the mailer shows there is undefined"},
      {"Done", "Fertig zu 100%",
       "'%' is no directive printf knows: what the mailer shows there is undefined"},
  };
  for (const auto& c : cases) {
    // Shows both messages when a case fails, since the cases carry no names.
    SCOPED_TRACE(std::string(c.reference) + " | " + c.translation);
    // The order of the arguments matters: the first list is what the mailer passes, the second
    // what the message reads.
    EXPECT_EQ(
        directive_difference(printf_directives(c.reference), printf_directives(c.translation)),
        c.difference);
  }
}

// Covers the three wordings, for none, one and several directives. Text around the directives,
// such as " baud", must not appear in the name.
TEST(PrintfDirectivesTest, NamedAsAFindingNamesThem) {
  EXPECT_EQ(name_directives(printf_directives("plain")), "no directive");
  EXPECT_EQ(name_directives(printf_directives("%u baud")), "the directive '%u'");
  EXPECT_EQ(name_directives(printf_directives("%s at %-5d\n")), "the directives '%s' '%-5d'");
  // A '%' before a line feed shows the line feed escaped.
  EXPECT_EQ(name_directives(printf_directives("100%\n")), "the directive '%\\x0A'");
}

}  // namespace
}  // namespace cvtool
