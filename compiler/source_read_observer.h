// What the language source reader does with each piece of a source, told as
// it does it: passed over by its first byte, or filed by its line kind; a
// message tallied; the source rejected at a table's limit; the end checks
// made. cvtool check watches the reader through this, so that it judges
// every line by the reader's own filing and counts. Every call does nothing
// unless overridden; the compilers set no observer at all.
#pragma once

#include "compiler/source_grammar.h"
#include "platform/text_reader.h"

namespace compiler {

class SourceReadObserver {
 public:
  virtual ~SourceReadObserver() = default;
  // Every piece read, in order, before the reader files it.
  virtual void piece_read(const platform::TextReader::Line& /*piece*/) {}
  // The piece just read is passed over where it lies: empty, or no line
  // kind or platform prefix can start with its first byte.
  virtual void piece_passed_over() {}
  // The piece just read, copied out and filed: its kind, the platform
  // prefixes stepped over, and its text from the line kind on, zero-
  // terminated and not yet decoded.
  virtual void line_filed(const SourceLine& /*line*/) {}
  // A message line after decoding (`text` from behind its 'L'), taken as
  // `kind`; `tally` stands as it is after the line.
  virtual void message_tallied(const char* /*text*/, MessageLine /*kind*/,
                               const MessageTally& /*tally*/) {}
  // The reader rejects the source at the line filed last, with `result`
  // (a ReadResult): nothing more is read.
  virtual void source_rejected(int /*result*/) {}
  // The whole source read and the end checks made: `result` is a
  // ReadResult, `tally` the messages as counted to the end.
  virtual void source_finished(int /*result*/, const MessageTally& /*tally*/) {}
};

}  // namespace compiler
