/*
 * Turns mail-system fields into record bytes and back, taking every offset and the integer width
 * from the layout passed in, so one pair of functions serves both layouts. Encoder and decoder
 * mirror each other, and a change to one needs the same change in the other.
 */
#include "converter/mail_system_record_layout.h"

#include <algorithm>
#include <cstring>

#include "platform/little_endian.h"

namespace converter {

namespace {

// The last integer must end the record: 180 + 4 = 184 and 172 + 2 = 174.
static_assert(kMailSystem32.second_net + kMailSystem32.integer_width == kMailSystem32.size);
static_assert(kMailSystem16.second_net + kMailSystem16.integer_width == kMailSystem16.size);
// The second path must end where primary_net begins: 92 + 80 = 172 and 88 + 80 = 168.
static_assert(kMailSystem32.file_path + kPathArraySize == kMailSystem32.primary_net);
static_assert(kMailSystem16.file_path + kPathArraySize == kMailSystem16.primary_net);

}  // namespace

PathArray path_array(const std::string& text) {
  PathArray array{};
  // At most 79 characters are copied, so array[79] keeps its initial zero even for a text of 100.
  std::copy_n(text.begin(), std::min(text.size(), kMailSystemPathLimit), array.begin());
  return array;
}

std::vector<unsigned char> encode_mail_system_fields(const MailSystemLayout& layout,
                                                     const MailSystemFields& fields) {
  // Starting from zeros fills the gap behind primary_node: bytes 4 to 11 in the wide layout, 2 to
  // 7 in the narrow one.
  std::vector<unsigned char> bytes(layout.size, 0);
  unsigned char* const record = bytes.data();
  const std::size_t width = layout.integer_width;
  platform::put_little_endian(record + layout.primary_node, width, fields.primary_node);
  std::memcpy(record + layout.mail_path, fields.mail_path.data(), kPathArraySize);
  std::memcpy(record + layout.file_path, fields.file_path.data(), kPathArraySize);
  platform::put_little_endian(record + layout.primary_net, width, fields.primary_net);
  platform::put_little_endian(record + layout.second_node, width, fields.second_node);
  platform::put_little_endian(record + layout.second_net, width, fields.second_net);
  return bytes;
}

MailSystemFields decode_mail_system_fields(const MailSystemLayout& layout,
                                           const unsigned char* bytes) {
  MailSystemFields fields;
  const std::size_t width = layout.integer_width;
  // The signed read restores negative numbers from the narrow width: two bytes of 0xFF give -1,
  // not 65535.
  fields.primary_node = platform::get_little_endian_signed(bytes + layout.primary_node, width);
  std::memcpy(fields.mail_path.data(), bytes + layout.mail_path, kPathArraySize);
  std::memcpy(fields.file_path.data(), bytes + layout.file_path, kPathArraySize);
  fields.primary_net = platform::get_little_endian_signed(bytes + layout.primary_net, width);
  fields.second_node = platform::get_little_endian_signed(bytes + layout.second_node, width);
  fields.second_net = platform::get_little_endian_signed(bytes + layout.second_net, width);
  return fields;
}

}  // namespace converter
