// A strict reader of JSON documents for tests: what a program prints as
// JSON is held to the grammar (RFC 8259: no trailing comma, no raw control
// byte in a string, valid UTF-8 only) and then looked into by its members.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// Parses a JSON text by recursive descent into a tree of values that own copies of their text. The
// reader's methods share one position, which only moves forward, and the first false return
// travels up through every level to the entry point, which then drops the half-filled tree.
// Methods for objects, arrays and strings expect the position on the opening character, so the
// caller looks at it before calling them.
struct JsonValue {
  // The kind says which of the fields below holds the content; the others keep their defaults.
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;  // a string's characters in UTF-8
  std::vector<JsonValue> items;
  // Sorted by name, so the order of the members in the document is lost.
  std::map<std::string, JsonValue> members;

  bool has(const std::string& name) const { return members.count(name) > 0; }
  // A name that is not there throws std::out_of_range instead of adding a member.
  const JsonValue& operator[](const std::string& name) const { return members.at(name); }
  const JsonValue& operator[](std::size_t index) const { return items.at(index); }
};

class JsonReader {
 public:
  // The document `text` holds, or nothing when it is no valid JSON.
  static std::optional<JsonValue> parse(std::string_view text) {
    JsonReader reader(text);
    JsonValue value;
    if (!reader.value(value, 0)) return std::nullopt;
    reader.blanks();
    // Text left after the one value makes the document invalid: "{} x" stops at the x.
    if (reader.at_ != text.size()) return std::nullopt;
    return value;
  }

 private:
  explicit JsonReader(std::string_view text) : text_(text) {}

  void blanks() {
    while (at_ < text_.size() && std::string_view(" \t\r\n").find(text_[at_]) != npos) ++at_;
  }
  // Blanks before the character are skipped even when it is not found and false is returned.
  bool take(char c) {
    blanks();
    if (at_ < text_.size() && text_[at_] == c) return ++at_, true;
    return false;
  }
  bool word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  bool value(JsonValue& out, int depth) {
    // Bounds the recursion: the outermost value has depth 0, so one at depth 64 is still read and
    // one at 65 is refused.
    if (depth > 64) return false;
    blanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') return object(out, depth);
    if (c == '[') return array(out, depth);
    if (c == '"') return out.kind = JsonValue::Kind::kString, string(out.text);
    if (word("null")) return out.kind = JsonValue::Kind::kNull, true;
    if (word("true")) return out.kind = JsonValue::Kind::kBool, out.boolean = true, true;
    // The boolean is left alone, which is right only because callers pass a fresh value.
    if (word("false")) return out.kind = JsonValue::Kind::kBool, true;
    return number(out);
  }

  bool object(JsonValue& out, int depth) {
    out.kind = JsonValue::Kind::kObject;
    ++at_;
    if (take('}')) return true;
    do {
      std::string name;
      blanks();
      // A name must follow each comma, so "{"a":1,}" fails here on the closing brace.
      if (at_ >= text_.size() || text_[at_] != '"' || !string(name) || !take(':')) return false;
      JsonValue member;
      if (!value(member, depth + 1)) return false;
      if (!out.members.emplace(name, std::move(member)).second) return false;  // a name twice
    } while (take(','));
    return take('}');
  }

  bool array(JsonValue& out, int depth) {
    out.kind = JsonValue::Kind::kArray;
    ++at_;
    if (take(']')) return true;
    do {
      // The item is built in place; nested calls grow only its own lists, so the reference to it
      // stays valid.
      out.items.emplace_back();
      if (!value(out.items.back(), depth + 1)) return false;
    } while (take(','));
    return take(']');
  }

  bool number(JsonValue& out) {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    const std::size_t digits = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    // Refuses a lone minus and leading zeros: "0" and "-0" pass, "01" and "-01" do not.
    if (at_ == digits || (text_[digits] == '0' && at_ - digits > 1)) return false;
    if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E')) {
      return false;  // the documents read here hold whole numbers alone
    }
    out.kind = JsonValue::Kind::kNumber;
    out.number = std::stod(std::string(text_.substr(start, at_ - start)));
    return true;
  }

  static void append_utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      // Three bytes suffice, as four hex digits reach at most 0xFFFF: 0x20AC becomes E2 82 AC.
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool string(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') return ++at_, true;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (++at_ >= text_.size()) return false;
        const char e = text_[at_++];
        // The two strings run in parallel: the escape letter at index i stands for the character
        // at index i.
        const std::string_view simple = "\"\\/bfnrt", meant = "\"\\/\b\f\n\r\t";
        if (const std::size_t i = simple.find(e); i != npos) {
          out += meant[i];
          continue;
        }
        if (e != 'u' || at_ + 4 > text_.size()) return false;
        unsigned code = 0;
        for (int k = 0; k < 4; ++k) {
          const char h = text_[at_++];
          const std::string_view hex = "0123456789abcdef0123456789ABCDEF";
          const std::size_t digit = hex.find(h);
          if (digit == npos) return false;
          // Capitals sit in the second half of the digit string, so the remainder folds them: 'B'
          // is found at 27, and 27 % 16 is 11.
          code = code * 16 + static_cast<unsigned>(digit % 16);
        }
        if (code >= 0xD800 && code <= 0xDFFF) return false;  // not used by these documents
        append_utf8(out, code);
        continue;
      }
      // The length of the character by its first byte; 0 marks a byte that cannot start one, such
      // as a continuation byte, C0 or C1.
      const std::size_t size = c < 0x80                 ? 1
                               : c >= 0xC2 && c <= 0xDF ? 2
                               : c >= 0xE0 && c <= 0xEF ? 3
                               : c >= 0xF0 && c <= 0xF4 ? 4
                                                        : 0;
      if (size == 0 || at_ + size > text_.size()) return false;
      for (std::size_t k = 1; k < size; ++k) {
        const auto next = static_cast<unsigned char>(text_[at_ + k]);
        if (next < 0x80 || next > 0xBF) return false;
      }
      out.append(text_.substr(at_, size));
      at_ += size;
    }
    // The text ended before the closing quote.
    return false;
  }

  static constexpr std::size_t npos = std::string_view::npos;
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace test_support
