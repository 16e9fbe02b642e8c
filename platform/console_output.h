// What every program does with its console the same way: the version line,
// and the test that all it printed reached the stream, so that a run never
// reports success over lines that were lost.
#pragma once

#include <cstddef>
#include <cstdio>

namespace platform {

// "<program> <release> (<build> layout)", as --version prints it.
void print_version_line(std::FILE* out, const char* program, const char* build_name);

// Gives `stream` the `size` bytes at `buffer` (which outlive it), unless it
// is a terminal, whose lines show as they come: a program that may print
// many lines into a file or a pipe then writes them in few calls. Called
// before anything is written to the stream.
void buffer_unless_terminal(std::FILE* stream, char* buffer, std::size_t size);

// Whether every byte written to `stream` so far has reached it: flushed
// without error, and no error before.
bool all_written(std::FILE* stream);

}  // namespace platform
