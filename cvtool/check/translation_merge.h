// Brings a translation up to its reference, as a translator would by hand:
// the reference's messages in the reference's order, each translated message
// kept as its translator wrote it, each message the reference gained taken
// from it and marked, each message it no longer has kept in a comment; the
// count line set to the reference's count, every other line left in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cvtool/check/message_pairing.h"
#include "platform/disk.h"

namespace cvtool {

// Where a piece of a source's text stands in the buffer that holds it.
struct TextPiece {
  std::size_t at = 0;
  std::size_t length = 0;
  friend bool operator==(const TextPiece&, const TextPiece&) = default;
};

// The messages of one build of a source, and where they stand.
struct MergeBuild {
  std::vector<std::size_t> message_lines;  // the line of each message, in order
  // Each message decoded, up to its first zero byte, in MergeSource::decoded.
  std::vector<TextPiece> texts;
  std::optional<std::size_t> count_line;  // the line whose 'L' text declares the count
  std::int64_t declared = 0;              // the count it declares, in the build's width
  std::int64_t count = 0;                 // messages read
};

// A language source line by line, as written, and its messages in both builds
// (the 32-bit build's first, as in build_variants::kBuilds).
struct MergeSource {
  // The lines one after another, without their line ends (the CR of a CR LF
  // dropped): one buffer for the whole file, not one string for each line.
  std::string bytes;
  std::vector<TextPiece> lines;  // each line in `bytes`
  // The messages' texts, decoded. A line that both builds read alike is
  // decoded once, and both builds' texts of it are the same piece.
  std::string decoded;
  // For each line, one bit for each build (1 the 32-bit, 2 the 16-bit) that
  // reads a piece of it as an 'L' line: a header or a message there, or
  // neither, by where it stands.
  std::vector<unsigned char> l_line_builds;
  MergeBuild builds[2];

  std::size_t line_count() const { return lines.size(); }
  std::string_view line(std::size_t index) const {
    return std::string_view(bytes).substr(lines[index].at, lines[index].length);
  }
  std::string_view text(int build, std::size_t message) const {
    const TextPiece piece = builds[build].texts[message];
    return std::string_view(decoded).substr(piece.at, piece.length);
  }
};

enum class SourceReading { kRead, kReadError, kTooLarge };

// More than any language source holds, comments and all; reading stops here,
// so a device or a runaway file cannot exhaust memory.
inline constexpr std::size_t kLargestMergedSource = 4 * 1024 * 1024;

// Reads `file` as both compilers read a source, line by line; the file is
// left open.
SourceReading read_merge_source(platform::Disk& disk, std::FILE* file, MergeSource& source);

// Adds what the pairing looks at of each message of `build` of `source`,
// in order, to `shapes`.
void add_message_shapes(const MergeSource& source, int build, MessageShapes& shapes);

// The merged source, every line followed by `line_end` ("\n" or "\r\n"; a
// line that ends in a CR takes "\r\n", so that the CR stays its own).
// `pairings` pairs the reference's messages of each build with the
// translation's; steps that name no message of either are passed over.
std::string merge_translation(const MergeSource& reference, const MergeSource& translation,
                              std::span<const MessagePairing, 2> pairings, const char* line_end);

}  // namespace cvtool
