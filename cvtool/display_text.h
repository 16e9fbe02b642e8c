// How cvtool prints the texts it finds in a file: byte for byte, with
// nothing that could move a terminal's cursor or break a JSON document.
#pragma once

#include <string>
#include <string_view>

namespace cvtool {

// The bytes in double quotes: printable ASCII as it is, a backslash and a
// quote escaped, \n \r \t, every other byte as \xHH.
std::string quoted_bytes(std::string_view bytes);
void append_quoted_bytes(std::string& out, std::string_view bytes);

// A DOS path as the sysop wrote it, in double quotes: printable ASCII as it
// is, one backslash as one; every other byte, and '"', '<' and '>', as <HH>
// ("C:\Mailer\Netmail<0D>"), a form that no DOS name can hold.
std::string quoted_path(std::string_view bytes);
void append_quoted_path(std::string& out, std::string_view bytes);

// The bytes as a JSON string, each byte as the character of the same number
// (so a script sees every byte, whatever the code page of the file).
std::string json_string(std::string_view bytes);
void append_json_string(std::string& out, std::string_view bytes);

// The bytes as a JSON string that keeps readable text readable, as the
// findings of check quote names and lines: valid UTF-8 as it is, except the
// C1 controls; every control, and every byte that is not part of valid
// UTF-8, as \u00XX (the character of the byte's number).
void append_json_utf8_string(std::string& out, std::string_view bytes);

}  // namespace cvtool
