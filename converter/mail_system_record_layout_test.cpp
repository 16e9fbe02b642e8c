/*
 * Encodes and decodes the same fields in both layouts, then checks separately how a text becomes a
 * path array. The round trip shows that the two directions agree with each other; it does not pin
 * the offsets of the fields.
 */
#include "converter/mail_system_record_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace converter {
namespace {

class MailSystemLayoutTest : public testing::TestWithParam<MailSystemLayout> {};

TEST_P(MailSystemLayoutTest, DecodeGivesBackWhatWasEncoded) {
  const MailSystemLayout& layout = GetParam();
  MailSystemFields fields;
  fields.primary_node = -1;
  fields.primary_net = 777;
  // This and -32768 are the ends of the signed 16-bit range, so the values survive in the narrow
  // layout too.
  fields.second_node = 32767;
  fields.second_net = -32768;
  fields.mail_path = path_array("C:\\Mail\\");
  // The longest text that fits, leaving just the final zero byte.
  fields.file_path = path_array(std::string(79, 'f'));
  const std::vector<unsigned char> bytes = encode_mail_system_fields(layout, fields);
  ASSERT_EQ(bytes.size(), layout.size);
  const MailSystemFields decoded = decode_mail_system_fields(layout, bytes.data());
  EXPECT_EQ(decoded.primary_node, -1);
  EXPECT_EQ(decoded.primary_net, 777);
  EXPECT_EQ(decoded.second_node, 32767);
  EXPECT_EQ(decoded.second_net, -32768);
  EXPECT_EQ(decoded.mail_path, fields.mail_path);
  EXPECT_EQ(decoded.file_path, fields.file_path);
  // The gap behind primary_node stays zero.
  for (std::size_t i = layout.integer_width; i < layout.mail_path; ++i) EXPECT_EQ(bytes[i], 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MailSystemLayoutTest,
                         testing::Values(kMailSystem32, kMailSystem16), [](const auto& instance) {
                           // GoogleTest allows no hyphen in these names, so the layout's own
                           // "32-bit" or "16-bit" cannot serve.
                           return instance.param.integer_width == 4 ? "Wide" : "Narrow";
                         });

TEST(MailSystemLayout, PathArrayIsCutToSeventyNineCharactersAndZeroFilled) {
  // Of 100 characters, indexes 0 to 78 are kept and index 79 is the zero.
  const PathArray longest = path_array(std::string(100, 'x'));
  EXPECT_EQ(std::string(longest.data(), 79), std::string(79, 'x'));
  EXPECT_EQ(longest[79], '\0');
  const PathArray shorter = path_array("ab");
  EXPECT_EQ(shorter[0], 'a');
  for (std::size_t i = 2; i < kPathArraySize; ++i) EXPECT_EQ(shorter[i], '\0');
}

}  // namespace
}  // namespace converter
