// cvtool check: every line of a configuration or a language source that the
// programs would pass over, or take differently from what its author meant.
#pragma once

#include <cstdio>

// `argv` holds the arguments after the word "check". Returns the exit status.
int run_check(int argc, char** argv, std::FILE* out, std::FILE* err);
