#include "control_record.h"

#include "fatal_error.h"
#include "file_replacement.h"
#include "record_bytes.h"

namespace converter {

namespace {

// The byte map of Corvane.Prm. The layouts differ only in the integer width;
// every byte not named here is reserved and written as zero.
constexpr bool kWide = sizeof(Integer) == 4;
constexpr std::size_t kVersionOffset = 0;       // then 1 reserved byte
constexpr std::size_t kAddressTableOffset = 2;  // 15 entries of 4 integers
constexpr std::size_t kAddressEntrySize = 4 * sizeof(Integer);
// 680 (32-bit) or 394 (16-bit) reserved bytes follow the address table.
constexpr std::size_t kNetmailPathOffset = kWide ? 922 : 516;
constexpr std::size_t kNetfilePathOffset = kNetmailPathOffset + 4;
constexpr std::size_t kHoldPathOffset = kNetmailPathOffset + 8;
// 16 reserved bytes.
constexpr std::size_t kSystemNameOffset = kNetmailPathOffset + 28;
constexpr std::size_t kSysopNameOffset = kNetmailPathOffset + 32;
// 213 reserved bytes to the end.
static_assert(kSysopNameOffset + 4 + 213 == kControlRecordSize);
static_assert(kAddressTableOffset + kAddressTableSize * kAddressEntrySize <= kNetmailPathOffset);

// A text reference only has to tell present from absent, and the same
// configuration must always give the same file, so a present text is
// written as its field's order number in the record (1 to 5), never as a
// memory address.
enum TextReference : std::uint32_t {
  kNoText = 0,
  kNetmailPathReference = 1,
  kNetfilePathReference = 2,
  kHoldPathReference = 3,
  kSystemNameReference = 4,
  kSysopNameReference = 5,
};

std::uint32_t reference(const std::optional<std::string>& text, TextReference present) {
  return text ? present : kNoText;
}

}  // namespace

void init_control_record(ControlRecord& record) {
  record = ControlRecord{};
  record.address_table[0] = Address{1, -1, -1, 0};
}

bool finish_control_record(ControlRecord& record, Integer private_net) {
  Address& primary = record.address_table[0];
  if (primary.point != 0) {
    primary.node = primary.point;
    primary.net = private_net;
    primary.point = 0;
  }
  return primary.zone != 0 && primary.net != 0 && record.system_name && record.sysop_name &&
         record.hold_path && record.netfile_path && record.netmail_path;
}

std::vector<unsigned char> encode_control_record(const ControlRecord& record) {
  std::vector<unsigned char> bytes(kControlRecordSize, 0);
  bytes[kVersionOffset] = kControlRecordVersion;
  for (int k = 0; k < kAddressTableSize; ++k) {
    const Address& entry = record.address_table[k];
    const std::size_t at = kAddressTableOffset + k * kAddressEntrySize;
    put_integer(bytes, at, entry.zone);
    put_integer(bytes, at + sizeof(Integer), entry.net);
    put_integer(bytes, at + 2 * sizeof(Integer), entry.node);
    put_integer(bytes, at + 3 * sizeof(Integer), entry.point);
  }
  put_uint32(bytes, kNetmailPathOffset, reference(record.netmail_path, kNetmailPathReference));
  put_uint32(bytes, kNetfilePathOffset, reference(record.netfile_path, kNetfilePathReference));
  put_uint32(bytes, kHoldPathOffset, reference(record.hold_path, kHoldPathReference));
  put_uint32(bytes, kSystemNameOffset, reference(record.system_name, kSystemNameReference));
  put_uint32(bytes, kSysopNameOffset, reference(record.sysop_name, kSysopNameReference));
  return bytes;
}

void write_control_file(platform::Disk& disk, std::FILE* out, const ControlRecord& record,
                        const std::optional<std::string>& home) {
  const std::vector<unsigned char> bytes = encode_control_record(record);
  platform::FileReplacement file(disk, home.value_or("") + "Corvane.Prm");
  if (!file.open()) fatal_error(out, "Unable to open CORVANE.PRM");
  // A close that fails to flush loses data just as a short write does, and
  // the previous file must stay in place then: both count as a failed write.
  if (!file.write(bytes.data(), bytes.size(), 1) || !file.close() || !file.commit()) {
    fatal_error(out, "Could not write control file data to CORVANE.PRM");
  }
  std::fputs("Version 16 Control file successfully written\n", out);
  std::fputs("Pellmor 1.30 or above is required to use it\n\n", out);
}

}  // namespace converter
