#include "cvtool/display_text.h"

#include <array>

#include "platform/terminal_controls.h"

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

// How many bytes from `at` make one valid UTF-8 character; 0 when none
// starts there (a stray continuation byte, a sequence cut short, an
// overlong form, a surrogate, a number beyond U+10FFFF).
std::size_t utf8_size(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t size;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + size > bytes.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < size; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return size;
}

void append_json_escape(std::string& out, unsigned char byte) {
  const char escape[6] = {'\\', 'u', '0', '0', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
  out.append(escape, 6);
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

void append_json_utf8_string(std::string& out, std::string_view bytes) {
  out += '"';
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
      ++at;
      continue;
    }
    const std::size_t control = platform::terminal_control_size(bytes, at);
    if (control == 2) {  // a C1 control: U+0080 to U+009F
      append_json_escape(out, static_cast<unsigned char>(bytes[at + 1]));
      at += 2;
      continue;
    }
    if (control == 1) {
      append_json_escape(out, byte);
      ++at;
      continue;
    }
    const std::size_t size = utf8_size(bytes, at);
    if (size == 0) {
      append_json_escape(out, byte);
      ++at;
      continue;
    }
    out.append(bytes.substr(at, size));
    at += size;
  }
  out += '"';
}

}  // namespace cvtool
