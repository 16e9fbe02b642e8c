#include "cvtool/display_text.h"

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

// In a path the backslash is plain too; '<' and '>' are not, since no DOS
// name holds them and "<0D>" must never be read as path text.
constexpr std::array<bool, 256> kPlainInPath = [] {
  std::array<bool, 256> plain{};
  for (int byte = 0x20; byte < 0x7F; ++byte)
    plain[byte] = byte != '"' && byte != '<' && byte != '>';
  return plain;
}();

constexpr char kHexDigits[] = "0123456789ABCDEF";

// `bytes` between double quotes: runs of bytes that `plain` lets through go
// in as they are, in one piece; `escape` writes each other byte.
template <typename Escape>
void append_quoted(std::string& text, std::string_view bytes, Escape escape,
                   const std::array<bool, 256>& plain = kPlain) {
  text += '"';
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t end = i;
    while (end < bytes.size() && plain[static_cast<unsigned char>(bytes[end])]) ++end;
    text.append(bytes.data() + i, end - i);
    if (end == bytes.size()) break;
    escape(text, static_cast<unsigned char>(bytes[end]));
    i = end + 1;
  }
  text += '"';
}

}  // namespace

std::string quoted_bytes(std::string_view bytes) {
  std::string text;
  append_quoted_bytes(text, bytes);
  return text;
}

void append_quoted_bytes(std::string& text, std::string_view bytes) {
  append_quoted(text, bytes, [](std::string& out, unsigned char byte) {
    switch (byte) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        const char hex[4] = {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
        out.append(hex, 4);
      }
    }
  });
}

std::string quoted_path(std::string_view bytes) {
  std::string text;
  append_quoted_path(text, bytes);
  return text;
}

void append_quoted_path(std::string& text, std::string_view bytes) {
  append_quoted(
      text, bytes,
      [](std::string& out, unsigned char byte) {
        const char hex[4] = {'<', kHexDigits[byte >> 4], kHexDigits[byte & 0xF], '>'};
        out.append(hex, 4);
      },
      kPlainInPath);
}

std::string json_string(std::string_view bytes) {
  std::string text;
  append_json_string(text, bytes);
  return text;
}

void append_json_string(std::string& text, std::string_view bytes) {
  append_quoted(text, bytes, [](std::string& out, unsigned char byte) {
    if (byte == '"' || byte == '\\') {
      const char escape[2] = {'\\', static_cast<char>(byte)};
      out.append(escape, 2);
    } else {
      const char escape[6] = {'\\', 'u', '0', '0', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
      out.append(escape, 6);
    }
  });
}

}  // namespace cvtool
