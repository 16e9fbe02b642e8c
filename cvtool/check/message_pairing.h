// Which message of a translation stands for which message of its reference.
// The mailer numbers messages by their place, so a message lost or added
// moves every one after it; the pairing finds, over the whole file, the
// messages that correspond by what a translation must keep of each: its
// printf directives, its line end and its control sequences.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cvtool {

// What a translation must keep of one message.
struct MessageShape {
  std::string_view directives;  // printf directives as written, each followed by a zero byte
  std::string_view controls;    // escape and control bytes and ANSI sequences, in order
  bool line_feed = false;       // the text ends with a line feed

  friend bool operator==(const MessageShape&, const MessageShape&) = default;
};

// The shapes of a file's messages, in order, and the characters they point
// into. It points into itself, so it stays where it is made.
class MessageShapes {
 public:
  MessageShapes() = default;
  MessageShapes(const MessageShapes&) = delete;
  MessageShapes& operator=(const MessageShapes&) = delete;

  // Adds the shape of the message `text`, as decoded.
  void add(std::string_view text);
  void clear();
  std::span<const MessageShape> shapes() const { return shapes_; }

 private:
  struct Place {
    std::size_t directives_start, directives_size, controls_start, controls_size;
  };
  void point_into(std::size_t from);

  std::string directives_;
  std::string controls_;
  std::vector<Place> places_;
  std::vector<MessageShape> shapes_;
};

enum class PairKind {
  kPaired,   // reference message `reference` is translated by `translation`
  kMissing,  // reference message `reference` has no partner; it belongs before
             // translation message `translation` (the translation's size at its end)
  kExtra,    // translation message `translation` has no partner; `reference`
             // is the reference message it stands before (the reference's size at its end)
};

struct PairStep {
  PairKind kind;
  std::size_t reference;
  std::size_t translation;
};

// A stretch of steps whose pairing is not the only best one (a run of
// messages of the same shape with some lost or added): where in it the
// losses or additions lie cannot be told.
struct UncertainRun {
  std::size_t first_step;  // in MessagePairing::steps, both counted
  std::size_t last_step;
  std::size_t missing;  // kMissing steps in it
  std::size_t extra;    // kExtra steps in it
};

struct MessagePairing {
  // Every message of both files once, in the order of both: the reference
  // indices of the steps that have one never go down, nor do the
  // translation indices.
  std::vector<PairStep> steps;
  std::vector<UncertainRun> uncertain;  // in order, not overlapping
};

// The best pairing of `translation` with `reference`. Its cost is linear
// where the two agree and quadratic only within a stretch where they differ.
MessagePairing pair_messages(std::span<const MessageShape> reference,
                             std::span<const MessageShape> translation);

}  // namespace cvtool
