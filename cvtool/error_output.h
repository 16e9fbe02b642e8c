// The one form of every message cvtool prints on standard error. Names and
// other outside text in it are shown with their terminal controls escaped
// (platform/terminal_controls.h).
#pragma once

#include <cstdio>
#include <string_view>

namespace cvtool {

// What every line cvtool writes on standard error starts with, the lines
// the platform layer says for it included (a drive note, a wait for a lock).
inline constexpr char kMessagePrefix[] = "cvtool: ";

// "cvtool: <problem>" on `err`. `out`, where the verb prints what it found,
// is flushed first: in a log of both streams a message stands after what
// cvtool printed before it, however large the output buffer. `out` is null
// before anything can have been printed (a wrong command line).
void print_error(std::FILE* out, std::FILE* err, std::string_view problem);
// "cvtool: <subject>: <problem>", the subject mostly a file's name.
void print_error(std::FILE* out, std::FILE* err, std::string_view subject,
                 std::string_view problem);

}  // namespace cvtool
