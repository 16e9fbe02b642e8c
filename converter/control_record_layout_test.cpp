/*
 * Checks the byte map with its encoder and decoder, apart from the converter's own record type.
 * The parameterized tests run on both layouts, whichever one the build writes: fields and reserved
 * spans must tile the record, and values must survive a round trip. The last test covers the
 * narrow layout alone, where large values lose their high bytes.
 */
#include "converter/control_record_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace converter {
namespace {

class ControlRecordLayoutTest : public testing::TestWithParam<ControlRecordLayout> {};

// Every byte of the record belongs to exactly one field or reserved span.
TEST_P(ControlRecordLayoutTest, FieldsAndReservedBytesCoverTheRecordOnce) {
  const ControlRecordLayout& layout = GetParam();
  std::vector<int> owners(layout.size, 0);
  // A doubly claimed byte ends up as 2 and a forgotten one as 0; at() throws for a span that runs
  // past the record, which also fails the test.
  auto claim = [&](std::size_t offset, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) ++owners.at(offset + i);
  };
  claim(kVersionOffset, 1);
  // Without the 2 bytes in front of it the table is 240 bytes long with 4-byte integers and 120
  // with 2-byte ones.
  claim(kAddressTableOffset, address_entry_offset(layout, kAddressTableSize) - 2);
  for (std::size_t at : {layout.netmail_path, layout.netfile_path, layout.hold_path,
                         layout.system_name, layout.sysop_name}) {
    claim(at, kTextReferenceWidth);
  }
  for (const ByteSpan& span : control_record_reserved(layout)) claim(span.offset, span.size);
  EXPECT_EQ(owners, std::vector<int>(layout.size, 1));
}

TEST_P(ControlRecordLayoutTest, DecodeGivesBackWhatWasEncoded) {
  const ControlRecordLayout& layout = GetParam();
  ControlRecordFields fields;
  for (int k = 0; k < kAddressTableSize; ++k) {
    // The values all fit a signed 16-bit integer, so both layouts must return them unchanged;
    // entry 14 holds 15, -14, 32753 and -32754.
    fields.address_table[k] = {k + 1, -k, 32767 - k, -32768 + k};
  }
  fields.netmail_path = 1;
  fields.hold_path = 0xFFFFFFFF;
  fields.sysop_name = 5;
  const std::vector<unsigned char> bytes = encode_control_fields(layout, fields);
  ASSERT_EQ(bytes.size(), layout.size);
  const ControlRecordFields decoded = decode_control_fields(layout, bytes.data());
  EXPECT_EQ(decoded.version, 16);
  for (int k = 0; k < kAddressTableSize; ++k) {
    EXPECT_EQ(decoded.address_table[k].zone, k + 1);
    EXPECT_EQ(decoded.address_table[k].net, -k);
    EXPECT_EQ(decoded.address_table[k].node, 32767 - k);
    EXPECT_EQ(decoded.address_table[k].point, -32768 + k);
  }
  EXPECT_EQ(decoded.netmail_path, 1u);
  EXPECT_EQ(decoded.netfile_path, 0u);
  EXPECT_EQ(decoded.hold_path, 0xFFFFFFFFu);
  EXPECT_EQ(decoded.system_name, 0u);
  EXPECT_EQ(decoded.sysop_name, 5u);
  for (const ByteSpan& span : control_record_reserved(layout)) {
    for (std::size_t i = 0; i < span.size; ++i) EXPECT_EQ(bytes[span.offset + i], 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ControlRecordLayoutTest,
                         testing::Values(kControlRecord32, kControlRecord16),
                         [](const auto& instance) {
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // so the layout's own name with its hyphen would not do.
                           return instance.param.integer_width == 4 ? "Wide" : "Narrow";
                         });

TEST(ControlRecordLayout, SixteenBitFieldsKeepTheLowBytesAndReadBackSigned) {
  ControlRecordFields fields;
  // 70000 is 0x11170; its low two bytes, 70 11 in file order, read back as 0x1170 = 4464. 65535 is
  // stored as FF FF, the same bytes as -1, and so reads back as -1.
  fields.address_table[0] = {70000, -1, 65535, 0};
  const std::vector<unsigned char> bytes = encode_control_fields(kControlRecord16, fields);
  EXPECT_EQ(bytes[2], 0x70);
  EXPECT_EQ(bytes[3], 0x11);
  const ControlRecordFields decoded = decode_control_fields(kControlRecord16, bytes.data());
  EXPECT_EQ(decoded.address_table[0].zone, 4464);
  EXPECT_EQ(decoded.address_table[0].net, -1);
  EXPECT_EQ(decoded.address_table[0].node, -1);
}

}  // namespace
}  // namespace converter
