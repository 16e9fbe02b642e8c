// The one form of every message cvtool prints on standard error. Standard
// output is flushed first: in a log of both streams a message stands after
// what cvtool printed before it, however large its output buffer.
#pragma once

#include <cstdio>
#include <string_view>

namespace cvtool {

// "cvtool: <problem>"
void print_error(std::FILE* err, std::string_view problem);
// "cvtool: <subject>: <problem>", the subject mostly a file's name.
void print_error(std::FILE* err, std::string_view subject, std::string_view problem);

}  // namespace cvtool
