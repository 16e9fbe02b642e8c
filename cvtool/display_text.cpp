#include "display_text.h"

#include <array>

namespace cvtool {

namespace {

// The bytes that stand for themselves between the quotes: printable ASCII
// but the backslash and the quote.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int byte = 0x20; byte < 0x7F; ++byte) plain[byte] = byte != '\\' && byte != '"';
  return plain;
}();

}  // namespace

std::string quoted_bytes(std::string_view bytes) {
  std::string text;
  append_quoted_bytes(text, bytes);
  return text;
}

void append_quoted_bytes(std::string& text, std::string_view bytes) {
  text += '"';
  for (std::size_t i = 0; i < bytes.size();) {
    // Runs of printable characters go in as they are, in one piece.
    std::size_t end = i;
    while (end < bytes.size() && kPlain[static_cast<unsigned char>(bytes[end])]) ++end;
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
}

std::string json_string(std::string_view bytes) {
  std::string text;
  append_json_string(text, bytes);
  return text;
}

void append_json_string(std::string& text, std::string_view bytes) {
  text += '"';
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t end = i;
    while (end < bytes.size() && kPlain[static_cast<unsigned char>(bytes[end])]) ++end;
    text.append(bytes.data() + i, end - i);
    if (end == bytes.size()) break;
    const auto byte = static_cast<unsigned char>(bytes[end]);
    if (byte == '"' || byte == '\\') {
      const char escape[2] = {'\\', static_cast<char>(byte)};
      text.append(escape, 2);
    } else {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      const char escape[6] = {'\\', 'u', '0', '0', kDigits[byte >> 4], kDigits[byte & 0xF]};
      text.append(escape, 6);
    }
    i = end + 1;
  }
  text += '"';
}

}  // namespace cvtool
