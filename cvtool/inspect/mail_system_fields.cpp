// The fields of Mail.Sys, read through the converter's own byte map.
#include "cvtool/inspect/field_list.h"

namespace cvtool {

namespace {

// Splits a fixed-size path array at its first zero byte: the text is what comes before it, and the
// ending records what follows. "AB\0\0" gives "AB" and leaves the ending at its default, "AB\0x"
// gives "AB" with kBytesBehindZero, and "ABCD" gives all four characters with kNoZero.
Field path_field(std::size_t offset, const char* name, std::string_view bytes,
                 const char* meaning) {
  const std::size_t zero = bytes.find('\0');
  Field field;
  field.offset = offset;
  field.name = name;
  field.meaning = meaning;
  field.value.kind = FieldValue::Kind::kPath;
  field.value.text = bytes.substr(0, zero);
  // Tested first because a search starting at npos finds nothing, which would make an unterminated
  // array look like a zero-padded one.
  if (zero == std::string_view::npos) {
    field.value.ending = FieldValue::Ending::kNoZero;
  } else if (bytes.find_first_not_of('\0', zero) != std::string_view::npos) {
    field.value.ending = FieldValue::Ending::kBytesBehindZero;
  }
  // The whole array, so bytes behind the zero count in a comparison although the text leaves them
  // out.
  field.comparison_key = bytes;
  return field;
}

}  // namespace

void mail_system_fields(const converter::MailSystemLayout& layout, std::string_view bytes,
                        FieldVisitor& visitor) {
  // The decoder gets a bare pointer without a size, so bytes must already hold the complete
  // layout.
  const auto fields = converter::decode_mail_system_fields(
      layout, reinterpret_cast<const unsigned char*>(bytes.data()));
  const std::size_t width = layout.integer_width;
  // The net and node of the first two addresses.
  auto address_part = [&](std::size_t offset, const char* name, long long value,
                          const char* meaning, int entry) {
    Field field = number_field(offset, name, value, meaning, bytes.substr(offset, width));
    // Net and node are visited apart; the shared entry number ties them to one address.
    field.address_entry = entry;
    return field;
  };
  visitor.visit(address_part(layout.primary_node, "primary_node", fields.primary_node,
                             "node of the primary address", 0));
  // With primary_node at 0, a width of 2 and mail_path at 4, the gap is the 2 bytes at offset 2. A
  // mail_path below the gap would wrap the unsigned length.
  const std::size_t gap = layout.primary_node + width;
  visitor.visit(reserved_field(gap, bytes.substr(gap, layout.mail_path - gap)));
  visitor.visit(path_field(layout.mail_path, "mail_path",
                           bytes.substr(layout.mail_path, converter::kPathArraySize),
                           "NetMail directory"));
  visitor.visit(path_field(layout.file_path, "file_path",
                           bytes.substr(layout.file_path, converter::kPathArraySize),
                           "NetFile directory"));
  visitor.visit(address_part(layout.primary_net, "primary_net", fields.primary_net,
                             "net of the primary address", 0));
  visitor.visit(address_part(layout.second_node, "second_node", fields.second_node,
                             "node of the second address", 1));
  visitor.visit(address_part(layout.second_net, "second_net", fields.second_net,
                             "net of the second address", 1));
}

}  // namespace cvtool
