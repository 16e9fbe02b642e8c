/*
 * Checks the converter's record through its three functions: the initial state, the encoded bytes,
 * and the point conversion with its completeness verdict. Offsets and sizes are literals chosen by
 * the build's integer width, so an error in the layout table cannot confirm itself. The tests
 * after the first start from complete_record and vary it.
 */
#include "converter/control_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/byte_builder.h"

namespace converter {
namespace {

// Follows the build's Integer, so a build tests only the layout it writes itself.
constexpr bool kWide = sizeof(Integer) == 4;
constexpr std::size_t kWidth = sizeof(Integer);

// The byte map as the file format states it, kept apart from the encoder.
constexpr std::size_t kNetmail = kWide ? 922 : 516;
constexpr std::size_t kNetfile = kWide ? 926 : 520;
constexpr std::size_t kHold = kWide ? 930 : 524;
constexpr std::size_t kSystem = kWide ? 950 : 544;
constexpr std::size_t kSysop = kWide ? 954 : 548;

using test_support::get_at;
using test_support::put_at;

// The texts are set after init_control_record, which leaves the record without any. The primary
// address stays 1:-1/-1.0, whose nonzero zone and net count as set, and the empty sysop name is
// still a present text, so finish_control_record accepts this record.
ControlRecord complete_record() {
  ControlRecord record;
  init_control_record(record);
  record.system_name = "Hub";
  record.sysop_name = "";
  record.hold_path = "Hold\\";
  record.netfile_path = "Files\\";
  record.netmail_path = "Mail\\";
  return record;
}

TEST(ControlRecord, InitialRecordBytes) {
  ControlRecord record;
  init_control_record(record);
  const std::vector<unsigned char> bytes = encode_control_record(record);
  std::vector<unsigned char> expected(kWide ? 1171 : 765, 0);
  expected[0] = 0x10;
  const std::vector<unsigned char> entry0 =
      kWide ? std::vector<unsigned char>{1,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF,
                                         0xFF, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0}
            : std::vector<unsigned char>{1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
  // Entry 0 starts at byte 2, behind the version and one reserved byte. The -1 in net and node
  // fills their whole width with FF.
  std::copy(entry0.begin(), entry0.end(), expected.begin() + 2);
  EXPECT_EQ(bytes, expected);
}

TEST(ControlRecord, EveryFieldAtItsOffsetAndEveryOtherByteZero) {
  ControlRecord record = complete_record();
  std::vector<unsigned char> expected(kControlRecordSize, 0);
  expected[0] = 16;
  for (int k = 0; k < kAddressTableSize; ++k) {
    // The four parts differ within an entry and the nets are negative, so swapped fields or a lost
    // sign change the bytes; entry 1 is 2:-3/301.1.
    record.address_table[k] = Address{static_cast<Integer>(k + 1), static_cast<Integer>(-2 - k),
                                      static_cast<Integer>(300 + k), static_cast<Integer>(k)};
    // Entry 1 starts at 18 with 4-byte integers and at 10 with 2-byte ones.
    const std::size_t at = 2 + 4 * kWidth * k;
    put_at(expected, at, k + 1, kWidth);
    put_at(expected, at + kWidth, -2 - k, kWidth);
    put_at(expected, at + 2 * kWidth, 300 + k, kWidth);
    put_at(expected, at + 3 * kWidth, k, kWidth);
  }
  const std::vector<unsigned char> bytes = encode_control_record(record);
  ASSERT_EQ(bytes.size(), kControlRecordSize);
  // Present texts are written as the field's order number: deterministic
  // and never zero.
  put_at(expected, kNetmail, 1, 4);
  put_at(expected, kNetfile, 2, 4);
  put_at(expected, kHold, 3, 4);
  put_at(expected, kSystem, 4, 4);
  put_at(expected, kSysop, 5, 4);
  EXPECT_EQ(bytes, expected);
}

TEST(ControlRecord, AbsentTextsAreZeroReferences) {
  ControlRecord record = complete_record();
  record.netfile_path.reset();
  // The sysop name was present but empty until here, and an empty text still gets a nonzero
  // reference; only the reset makes it 0.
  record.sysop_name.reset();
  const std::vector<unsigned char> bytes = encode_control_record(record);
  EXPECT_EQ(get_at(bytes, kNetfile, 4), 0u);
  EXPECT_EQ(get_at(bytes, kSysop, 4), 0u);
  EXPECT_NE(get_at(bytes, kNetmail, 4), 0u);
  EXPECT_NE(get_at(bytes, kHold, 4), 0u);
  EXPECT_NE(get_at(bytes, kSystem, 4), 0u);
}

TEST(ControlRecord, PointConversionMovesThePointOntoThePrivateNet) {
  ControlRecord record = complete_record();
  record.address_table[0] = Address{2, 250, 100, 7};
  record.address_table[1] = Address{2, 250, 100, 8};  // never converted
  // 2:250/100.7 becomes 2:777/7.0; the old net 250 and node 100 are not kept in the entry.
  EXPECT_TRUE(finish_control_record(record, 777));
  const Address& primary = record.address_table[0];
  EXPECT_EQ(primary.zone, 2);
  EXPECT_EQ(primary.net, 777);
  EXPECT_EQ(primary.node, 7);
  EXPECT_EQ(primary.point, 0);
  EXPECT_EQ(record.address_table[1].point, 8);
}

TEST(ControlRecord, CompletenessNeedsZoneNetAndAllFiveTexts) {
  ControlRecord whole = complete_record();
  // Private net 0 does no harm while the primary address has no point; with point 7, as in the
  // third case below, the record counts as incomplete.
  EXPECT_TRUE(finish_control_record(whole, 0));
  const struct {
    const char* what;
    void (*spoil)(ControlRecord&);
  } cases[] = {
      {"zone 0", [](ControlRecord& r) { r.address_table[0].zone = 0; }},
      {"net 0", [](ControlRecord& r) { r.address_table[0].net = 0; }},
      {"point without private net", [](ControlRecord& r) { r.address_table[0].point = 7; }},
      {"system", [](ControlRecord& r) { r.system_name.reset(); }},
      {"sysop", [](ControlRecord& r) { r.sysop_name.reset(); }},
      {"hold", [](ControlRecord& r) { r.hold_path.reset(); }},
      {"netfile", [](ControlRecord& r) { r.netfile_path.reset(); }},
      {"netmail", [](ControlRecord& r) { r.netmail_path.reset(); }},
  };
  for (const auto& c : cases) {
    // A fresh record for each case keeps an earlier spoiled field from causing the failure
    // expected of the next one.
    ControlRecord record = complete_record();
    c.spoil(record);
    EXPECT_FALSE(finish_control_record(record, 0)) << c.what;
  }
}

}  // namespace
}  // namespace converter
