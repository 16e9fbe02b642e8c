// cvtool check: every line of a configuration or a language source that the programs pass over or take
// differently from what its author most likely meant.
#pragma once
#include <cstdio>
namespace cvtool {
// argv = the arguments after the word "check"; returns the exit status (0 nothing found, 1 findings,
// 2 usage or file error).
int run_check(int argc, char** argv, std::FILE* out, std::FILE* err);
}  // namespace cvtool
