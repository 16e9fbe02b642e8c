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

// Writes the `size` bytes at `bytes` to `stream`, which no other thread
// uses, as fwrite() would: without taking the stream's lock, which costs
// more than copying a short line, and straight into the stream's buffer
// where the C library lets a program do so.
void write_unshared(std::FILE* stream, const char* bytes, std::size_t size);

// Room for `size` bytes straight in `stream`'s buffer (a stream no other
// thread uses), where the C library lets a program write there and the
// buffer has that much room; null otherwise. What is written there counts
// once unshared_written() moves the stream to its end.
char* unshared_room(std::FILE* stream, std::size_t size);
void unshared_written(std::FILE* stream, char* end);

// Whether every byte written to `stream` so far has reached it: flushed
// without error, and no error before.
bool all_written(std::FILE* stream);

}  // namespace platform
