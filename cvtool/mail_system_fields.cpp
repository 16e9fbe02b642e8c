// The fields of Mail.Sys, read through the converter's own byte map.
#include "display_text.h"
#include "field_list.h"

namespace cvtool {

namespace {

// The text up to the first zero byte becomes both the shown value and the JSON value, while the
// note tells how the rest of the array is filled.
Field path_field(std::size_t offset, const char* name, const converter::PathArray& array,
                 const char* meaning) {
  const std::string_view bytes(array.data(), array.size());
  // Without a zero byte this is npos, and the substr below then takes the whole array, so a path
  // that fills it is shown in full.
  const std::size_t zero = bytes.find('\0');
  const std::string_view text = bytes.substr(0, zero);
  Field field;
  field.offset = offset;
  field.name = name;
  field.value = quoted_path(text);
  field.json = json_string(text);
  field.note = meaning;
  // Tested before the search behind the zero byte, which has no place to start from when there is
  // none. An array of "C:", a zero and then an 'x' gets the second note; one with zeros to its end
  // gets neither.
  if (zero == std::string_view::npos) {
    field.note += ", no zero byte ends it";
  } else if (bytes.find_first_not_of('\0', zero) != std::string_view::npos) {
    field.note += ", bytes behind its zero byte not zero";
  }
  field.raw = std::string(bytes);
  return field;
}

}  // namespace

void mail_system_fields(const converter::MailSystemLayout& layout, std::string_view bytes,
                        FieldSink& sink) {
  // The decoder is given no length, so `bytes` must already be known to cover the layout.
  const auto fields = converter::decode_mail_system_fields(
      layout, reinterpret_cast<const unsigned char*>(bytes.data()));
  const std::size_t width = layout.integer_width;
  offer(sink,
        number_field(layout.primary_node, "primary_node", fields.primary_node,
                     "node of the primary address", bytes.substr(layout.primary_node, width)));
  // The subtraction below is unsigned, so mail_path must not lie before the gap. With the node at
  // 0, a width of 2 and mail_path at 4, the two bytes from offset 2 are offered as reserved.
  const std::size_t gap = layout.primary_node + width;
  offer(sink, reserved_field(gap, bytes.substr(gap, layout.mail_path - gap)));
  offer(sink, path_field(layout.mail_path, "mail_path", fields.mail_path, "NetMail directory"));
  offer(sink, path_field(layout.file_path, "file_path", fields.file_path, "NetFile directory"));
  offer(sink, number_field(layout.primary_net, "primary_net", fields.primary_net,
                           "net of the primary address", bytes.substr(layout.primary_net, width)));
  offer(sink, number_field(layout.second_node, "second_node", fields.second_node,
                           "node of the second address", bytes.substr(layout.second_node, width)));
  offer(sink, number_field(layout.second_net, "second_net", fields.second_net,
                           "net of the second address", bytes.substr(layout.second_net, width)));
}

}  // namespace cvtool
