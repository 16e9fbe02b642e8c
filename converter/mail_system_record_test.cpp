/*
 * Follows a control record through filling and encoding and compares the result with offsets
 * written out by hand, so that a mistake in the layout table is not repeated in the expectation.
 * The other cases cover missing addresses and path lengths on either side of the limit. The
 * expected numbers follow the width of Integer, so each build tests its own layout.
 */
#include "converter/mail_system_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/byte_builder.h"

namespace converter {
namespace {

constexpr bool kWide = sizeof(Integer) == 4;
constexpr std::size_t kWidth = sizeof(Integer);

// The byte map as the file format states it, kept apart from the encoder.
constexpr std::size_t kMailPath = kWide ? 12 : 8;
constexpr std::size_t kFilePath = kWide ? 92 : 88;
constexpr std::size_t kPrimaryNet = kWide ? 172 : 168;
constexpr std::size_t kSecondNode = kWide ? 176 : 170;
constexpr std::size_t kSecondNet = kWide ? 180 : 172;

// Writes one integer at the build's width, so that the cases need only give an offset and a value.
void put(std::vector<unsigned char>& bytes, std::size_t at, long long value) {
  test_support::put_at(bytes, at, value, kWidth);
}

// Sets the texts but no address, so address_table stays as init_control_record leaves it until a
// case fills it.
ControlRecord complete_record() {
  ControlRecord record;
  init_control_record(record);
  record.system_name = "Hub";
  record.sysop_name = "Op";
  record.hold_path = "Hold\\";
  record.netfile_path = "Files\\";
  record.netmail_path = "Mail\\";
  return record;
}

TEST(MailSystemRecord, EveryFieldAtItsOffset) {
  ControlRecord record = complete_record();
  // The expected bytes below show which members count: 777 is the net and 7 the node, while the
  // first and last members are not stored.
  record.address_table[0] = Address{2, 777, 7, 0};
  record.address_table[1] = Address{3, -5, 4242, 9};
  record.address_table[2] = Address{4, 44, 444, 0};  // not carried
  MailSystemRecord mail;
  fill_mail_system_record(mail, record);
  const std::vector<unsigned char> bytes = encode_mail_system_record(mail);

  // Because the whole vector is compared, these zeros also check the reserved gap and the bytes
  // behind each path.
  std::vector<unsigned char> expected(kWide ? 184 : 174, 0);
  put(expected, 0, 7);
  // copy adds no zero byte; the one that ends the text comes from the zero-filled vector.
  std::string("Mail\\").copy(reinterpret_cast<char*>(&expected[kMailPath]), 5);
  std::string("Files\\").copy(reinterpret_cast<char*>(&expected[kFilePath]), 6);
  put(expected, kPrimaryNet, 777);
  put(expected, kSecondNode, 4242);
  put(expected, kSecondNet, -5);
  EXPECT_EQ(bytes, expected);
}

// Without any address set, the initial values of the table pass through unchanged: -1 in entry 0
// and zero in entry 1.
TEST(MailSystemRecord, SingleAddressLeavesTheSecondZeroAndNoAddressGivesMinusOne) {
  ControlRecord record = complete_record();
  MailSystemRecord mail;
  fill_mail_system_record(mail, record);
  EXPECT_EQ(mail.primary_node, -1);
  EXPECT_EQ(mail.primary_net, -1);
  EXPECT_EQ(mail.second_node, 0);
  EXPECT_EQ(mail.second_net, 0);
}

TEST(MailSystemRecord, SeventyNineCharactersFillTheArrayUpToItsZeroByte) {
  ControlRecord record = complete_record();
  // The separator counts towards the limit: 78 + 1 = 79, the longest text accepted.
  record.netmail_path = std::string(78, 'm') + "\\";
  record.netfile_path = std::string(78, 'f') + "/";
  EXPECT_FALSE(mail_system_path_problem(record));
  MailSystemRecord mail;
  fill_mail_system_record(mail, record);
  const std::vector<unsigned char> bytes = encode_mail_system_record(mail);
  EXPECT_EQ(std::string(bytes.begin() + kMailPath, bytes.begin() + kMailPath + 79),
            *record.netmail_path);
  // The array's last byte, at 91 or 87, directly before the file path at 92 or 88.
  EXPECT_EQ(bytes[kMailPath + 79], 0);
  EXPECT_EQ(std::string(bytes.begin() + kFilePath, bytes.begin() + kFilePath + 79),
            *record.netfile_path);
  EXPECT_EQ(bytes[kFilePath + 79], 0);
}

TEST(MailSystemRecord, EightyCharactersAreRefusedNamingTheDirectory) {
  ControlRecord record = complete_record();
  // One character over the limit: 79 + 1 = 80.
  record.netfile_path = std::string(79, 'f') + "\\";
  EXPECT_EQ(mail_system_path_problem(record),
            "NetFile directory '" + *record.netfile_path +
                "' is longer than 79 characters and cannot be stored in MAIL.SYS");
  // Both texts are now too long, which makes the order of the checks visible.
  record.netmail_path = std::string(100, 'm') + "\\";  // the NetMail text is named first
  EXPECT_NE(mail_system_path_problem(record)->find("NetMail directory"), std::string::npos);
}

}  // namespace
}  // namespace converter
