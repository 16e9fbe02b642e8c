#include "display_text.h"

#include <cstdio>

namespace cvtool {

std::string quoted_bytes(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + 2);
  text += '"';
  for (std::size_t i = 0; i < bytes.size();) {
    // Runs of printable characters go in as they are, in one piece.
    std::size_t end = i;
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x20 &&
           static_cast<unsigned char>(bytes[end]) < 0x7F && bytes[end] != '\\' &&
           bytes[end] != '"') {
      ++end;
    }
    text.append(bytes.data() + i, end - i);
    if (end == bytes.size()) break;
    const char c = bytes[end];
    switch (c) {
      case '\\': text += "\\\\"; break;
      case '"': text += "\\\""; break;
      case '\n': text += "\\n"; break;
      case '\r': text += "\\r"; break;
      case '\t': text += "\\t"; break;
      default: {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(c);
        const char hex[4] = {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
        text.append(hex, 4);
      }
    }
    i = end + 1;
  }
  text += '"';
  return text;
}

std::string json_string(std::string_view bytes) {
  std::string text = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      text += c;
    } else {
      char escape[7];
      std::snprintf(escape, sizeof escape, "\\u%04X", byte);
      text += escape;
    }
  }
  return text + "\"";
}

}  // namespace cvtool
