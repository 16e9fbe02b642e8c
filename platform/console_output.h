// What every program does with its console the same way: the version line,
// and the test that all it printed reached the stream, so that a run never
// reports success over lines that were lost.
#pragma once

#include <cstdio>

namespace platform {

// "<program> <release> (<build> layout)", as --version prints it.
void print_version_line(std::FILE* out, const char* program, const char* build_name);

// Whether every byte written to `stream` so far has reached it: flushed
// without error, and no error before.
bool all_written(std::FILE* stream);

}  // namespace platform
