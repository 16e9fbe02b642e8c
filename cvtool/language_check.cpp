/*
 * Checks a language source as both builds would compile it, in one reading of the file. Every
 * chunk goes to two passes, each with its own tally, table sizes and stop flag; the line is
 * classified for the pass's platform and handed to the check for its kind. Only the pass of the
 * chosen build keeps line findings, while the other runs for its message count and numbers. At the
 * end the header count is compared with the messages read, the platform messages of the two passes
 * are matched by number, and the findings are sorted by line.
 */
#include "language_check.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "escape_decoder.h"
#include "language_tables.h"
#include "text_chunks.h"

namespace cvtool {

namespace {

using compiler::LineKind;
using compiler::MessageLine;
using build_variants::BuildVariant;

// Held back until both passes are done, because the comparison of the builds adds findings for
// lines read long before.
struct LineFinding {
  long line;
  std::string why;
};

// A message that stands behind a platform prefix: only one build reads it.
struct PlatformMessage {
  long line;
  std::int64_t number;  // counted from 0, as the compiled file numbers them
};

// One build's reading of the whole source.
struct BuildPass {
  BuildPass(const build_variants::BuildVariant& build, bool report) : build(build), report(report) {}

  build_variants::BuildVariant build;
  bool report;  // whether this pass collects the line findings
  std::vector<LineFinding> findings;
  compiler::MessageTally tally;
  // Stays 0 until a header is seen; a later header overwrites it, so the count finding points at
  // the last one.
  long header_line = 0;
  std::vector<PlatformMessage> platform_messages;
  bool stopped = false;  // the compiler rejected the source at a line
  int terminal_remaps = 0;
  int unattended_remaps = 0;
  // Room taken so far, as the compiler would fill its tables; the entries themselves are not kept.
  long ansi_bytes = 0;
  long product_bytes = 0;
  std::map<std::int32_t, long> named_at;  // product code: line of its name
  // The message count and the running total can stay over their limits for the rest of the source;
  // these two flags keep that to one finding each.
  bool over_count_reported = false;
  bool over_size_reported = false;

  // The checks call this without asking which pass they serve: for the build that is not reported
  // the finding is dropped, but the caller's counting goes on.
  void add(long line, std::string why) {
    if (report) findings.push_back(LineFinding{line, std::move(why)});
  }
};

std::string build_name(const build_variants::BuildVariant& build) {
  return std::to_string(build.declared_count_bits) + "-bit build";
}

// Tells the builds apart by the width of the declared count, so it also works for the copy held in
// a pass.
const build_variants::BuildVariant& other_build(const build_variants::BuildVariant& build) {
  return build.declared_count_bits == 32 ? build_variants::kDosBuild : build_variants::kOs2Build;
}

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

// Whether `rest` fits what follows the line kind `kind`, so that a line that
// misses it only by a blank in front or by its letter case was most likely
// meant as one.
bool looks_like_line_kind(char kind, const char* rest) {
  switch (kind) {
    // A small letter behind the L suggests an ordinary word: an indented "LHello" counts as a
    // message line, an indented "Later" does not.
    case 'L': return *rest != '\0' && *rest != '\n' && !is_lower(*rest);
    case 'A': return is_hex_digit(*rest);
    // The minus sign lets the default product, code -1, through.
    case 'P': return (*rest >= '0' && *rest <= '9') || *rest == '-';
    case 'T':
    case 'U': return is_hex_digit(*rest) || *rest == ' ';
    case '?': return std::strncmp(rest, "OS2", 3) == 0 || std::strncmp(rest, "DOS", 3) == 0;
    default: return false;
  }
}

// The rest of the line from `text`, without its line feed.
std::string first_chars(const char* text) { return std::string(text, std::strcspn(text, "\n")); }

// strchr also finds the terminating zero of its list, so without the second test an empty line
// would count as a line kind.
bool is_line_kind(char c) { return std::strchr("LAPTU?", c) != nullptr && c != '\0'; }

// Reports an ignored line only when it was probably meant to be read: behind a platform prefix,
// indented, or with a small kind letter. Other ignored lines pass silently, as plain remarks
// would.
void check_ignored(BuildPass& pass, long line, const char* text, int prefixes) {
  if (prefixes > 0) {
    pass.add(line, "no line kind behind the platform prefix (" + quoted(first_chars(text)) +
                       "): the line is ignored");
    return;
  }
  const char* start = text;
  while (*start == ' ' || *start == '\t') ++start;
  // start differs from text only if at least one blank was skipped; a line that has its kind
  // letter in the first column is not a case for this finding.
  if (start != text && is_line_kind(*start) && looks_like_line_kind(*start, start + 1)) {
    pass.add(line, std::string("starts with a blank: '") + *start +
                       "' is a line kind only in the first column; the line is ignored");
    return;
  }
  // Means something only for a small letter, which the condition below tests first: 'l' gives 'L'.
  // For other characters the result is not used.
  const char upper = static_cast<char>(text[0] - 'a' + 'A');
  if (is_lower(text[0]) && is_line_kind(upper) && looks_like_line_kind(upper, text + 1)) {
    pass.add(line, std::string("'") + text[0] + "' is no line kind (only '" + upper +
                       "' is): the line is ignored");
  }
}

void check_other_platform(BuildPass& pass, long line, const std::string& raw) {
  // Taken by the other build, unless its prefixes stop that one too.
  std::string copy = raw;
  // Classified afresh from the raw line under the other build's name. If that build takes the
  // line, the prefix did its work and there is nothing to report.
  const compiler::SourceLine there =
      compiler::classify_source_line(copy.data(), other_build(pass.build).platform_name);
  if (there.kind != LineKind::kOtherPlatform) return;
  const char* prefix = there.text;
  const bool names_a_build =
      std::strncmp(prefix + 1, "OS2", 3) == 0 || std::strncmp(prefix + 1, "DOS", 3) == 0;
  // The excerpt is the question mark and three letters; strlen shortens it when the line ends
  // before that.
  pass.add(line,
           names_a_build
               ? "its platform prefixes name both builds: neither takes the line"
               : "platform prefix " +
                     quoted(std::string(prefix, std::min<std::size_t>(4, std::strlen(prefix)))) +
                     " names neither build (OS2 or DOS, in capitals): the line is ignored");
}

constexpr char kWideNumber[] =
    "a numeric escape stands for more than a byte: only its low 8 bits are kept (every digit "
    "that follows belongs to the number)";

void check_message(BuildPass& pass, long line, char* text, int prefixes) {
  int wide_numbers = 0;
  // Decoding rewrites the text in place and returns how many bytes it made. strlen stops at the
  // first zero byte, so a smaller length shows that an escape produced a zero inside the message.
  const std::size_t decoded = compiler::decode_escapes(text, &wide_numbers);
  const std::size_t length = std::strlen(text);
  // The tally decides what the line is from the lines before it, so each 'L' line has to reach it
  // once and in source order.
  const MessageLine kind =
      compiler::tally_message_line(pass.tally, text, pass.build.declared_count_bits);
  switch (kind) {
    case MessageLine::kEmpty:
      pass.add(line, "the text is empty: neither header nor message, not counted");
      return;
    case MessageLine::kNotAHeader:
      pass.add(line, "no message count at its start: tried as the header line and ignored");
      return;
    case MessageLine::kHeader: {
      pass.header_line = line;
      // The tally holds the count as this build reads it; comparing it with the number as written
      // shows a count too wide for the build.
      const std::int32_t written = compiler::written_message_count(text).value_or(0);
      if (written != pass.tally.declared) {
        pass.add(line, "count " + std::to_string(written) + " does not fit the " +
                           build_name(pass.build) + ": read as " +
                           std::to_string(pass.tally.declared));
      }
      if (pass.tally.declared == 0) {
        pass.add(line, "the header declares 0 messages: the next 'L' line is a header again");
      } else if (pass.tally.declared > compiler::kMessagePointerCount) {
        pass.add(line, "the header declares " + std::to_string(pass.tally.declared) +
                           " messages, more than the " +
                           std::to_string(compiler::kMessagePointerCount) +
                           " the compiler holds: it fails");
      }
      return;
    }
    case MessageLine::kStored:
    case MessageLine::kNotStored: break;
  }
  // The tally has already counted this message, so the first one has messages_read 1 and number 0.
  const std::int64_t number = pass.tally.messages_read - 1;
  // Recorded in both passes, whether or not they report, since the comparison at the end needs
  // both lists.
  if (prefixes > 0) pass.platform_messages.push_back(PlatformMessage{line, number});
  if (wide_numbers > 0) pass.add(line, kWideNumber);
  if (length < decoded) {
    pass.add(line, "a zero byte ends the message: the " + std::to_string(decoded - length) +
                       " bytes decoded after it are dropped");
  }
  // The first message over the limit has a number equal to the limit, because numbers start at 0.
  if (pass.tally.messages_read > compiler::kMessagePointerCount && !pass.over_count_reported) {
    pass.over_count_reported = true;
    pass.add(line, "message " + std::to_string(number) + " is one more than the " +
                       std::to_string(compiler::kMessagePointerCount) +
                       " the compiler holds: it fails");
  }
  if (pass.tally.running_total > compiler::kMessageMemorySize && !pass.over_size_reported) {
    pass.over_size_reported = true;
    pass.add(line, "the messages up to here need " + std::to_string(pass.tally.running_total) +
                       " bytes, more than the " + std::to_string(compiler::kMessageMemorySize) +
                       " available: the compiler fails");
  }
}

// After this the pass gets no more chunks and its header count is not compared, as the messages
// behind this line were not read. The other pass carries on.
void stop(BuildPass& pass, long line, const std::string& why) {
  pass.add(line, why + ": the compiler rejects the source here");
  pass.stopped = true;
}

// The form is tested first because the steps below count on it: the kind letter at index 0, the
// code at 1 to 4, the blank at 5 and the text from 6.
void check_ansi(BuildPass& pass, long line, char* text) {
  switch (compiler::ansi_line_form(text)) {
    case compiler::AnsiForm::kNoBlankAfterCode:
      pass.add(line, "an 'A' line needs a blank in position 6, behind four code digits: ignored");
      return;
    case compiler::AnsiForm::kTextStartsWithBlank:
      pass.add(line, "the ANSI text must start right after the one blank: ignored");
      return;
    case compiler::AnsiForm::kEntry: break;
  }
  // Only a finding: the entry is still made, so it goes on to take up table space.
  if (!compiler::ansi_code(text)) {
    pass.add(line, "no hexadecimal code in positions 2 to 5: the entry gets code 0");
  }
  // What stands behind the blank that ends the text, unless it is a comment.
  const char* after = std::strchr(text + 6, ' ');
  // No blank means the text runs to the end of the line and nothing is dropped.
  if (after != nullptr) {
    while (*after == ' ' || *after == '\t') ++after;
    if (*after != '\0' && *after != '\n' && *after != ';') {
      pass.add(line, "the ANSI text ends at the first blank: " + quoted(first_chars(after)) +
                         " is dropped (a blank is written \\b)");
    }
  }
  int wide_numbers = 0;
  // Has to follow the search for the closing blank: decoding rewrites the text, and a blank
  // written as an escape would then look like the one that ends it.
  const std::size_t length = compiler::decode_escapes(compiler::ansi_text(text), &wide_numbers);
  if (wide_numbers > 0) pass.add(line, kWideNumber);
  // An entry costs three bytes besides its decoded text, so a text of 5 bytes takes 8. An entry
  // that fills the table exactly still fits.
  const long size = 3 + static_cast<long>(length);
  if (pass.ansi_bytes + size > compiler::kAnsiTableSize) {
    stop(pass, line,
         "the ANSI translate table would exceed its " + std::to_string(compiler::kAnsiTableSize) +
             " bytes");
    return;
  }
  pass.ansi_bytes += size;
}

void check_product(BuildPass& pass, long line, char* text) {
  const compiler::ProductLine product =
      compiler::read_product_line(text, pass.build.product_code_bits);
  // All that follows goes by the narrowed code, since that is the product this build would name.
  if (product.code != product.full_code) {
    pass.add(line, "product code " + std::to_string(product.full_code) + " is read as " +
                       std::to_string(product.code) + " by the " + build_name(pass.build));
  }
  // One byte more than the name, for the zero that ends it.
  const long size = static_cast<long>(product.length) + 1;
  // The default must come before any stored name. Even an empty default has size 1, so
  // product_bytes is no longer 0 and a second default is rejected; a product line with an empty
  // name adds nothing and does not block a default.
  if (product.code == -1) {
    if (pass.product_bytes != 0) {
      stop(pass, line, "a default product line after a product name or another default");
      return;
    }
    pass.product_bytes = size;
    return;
  }
  if (product.code < -1 || product.code >= compiler::kProductPointerCount) {
    pass.add(line, "product code " + std::to_string(product.code) +
                       " is outside -1 to 255: the line is ignored");
    return;
  }
  if (std::strchr(product.name, ';') != nullptr) {
    pass.add(line, "';' is part of the product name " + quoted(product.name) + ", not a comment");
  }
  const auto earlier = pass.named_at.find(product.code);
  if (earlier != pass.named_at.end()) {
    pass.add(line, "product " + std::to_string(product.code) + " was named on line " +
                       std::to_string(earlier->second) + "; this line replaces that name");
  }
  // Noted before the test for an empty name, so a later line for the same code is reported even if
  // this one names nothing.
  pass.named_at[product.code] = line;
  if (product.length == 0) return;
  if (pass.product_bytes + size > compiler::kProductMemorySize) {
    stop(pass, line,
         "product names would exceed the " + std::to_string(compiler::kProductMemorySize) +
             " bytes of product string memory");
    return;
  }
  // Grows for a repeated code too: the bytes of the replaced name are not given back.
  pass.product_bytes += size;
}

// `count` is the pass's own counter for one of the two tables, `table` just its name for the
// findings. A line without a number still uses up an entry, so the limit is tested before the line
// is read.
void check_remap(BuildPass& pass, long line, const char* text, int& count, const char* table) {
  if (count == compiler::kRemapTableSize) {
    stop(pass, line,
         std::string("the ") + table + " remap table would exceed its " +
             std::to_string(compiler::kRemapTableSize) + " entries");
    return;
  }
  ++count;
  const compiler::RemapLine remap = compiler::read_remap_line(text);
  if (remap.numbers == 0) {
    pass.add(line, "no hexadecimal number: the entry holds two zeros");
  } else if (remap.numbers == 1) {
    pass.add(line, "one hexadecimal number only: the entry's first half stays zero");
  }
  if (remap.first > 0xFFFF || remap.second > 0xFFFF) {
    pass.add(line, "a number wider than 16 bits keeps only its low 16 bits");
  }
}

void check_chunk(BuildPass& pass, const TextChunk& chunk) {
  const long line = chunk.line;
  if (chunk.continued) {
    // A line whose text alone fills a chunk leaves its line feed as the next one, which is no sign
    // of a line that is too long.
    if (chunk.text == "\n") return;  // a line feed alone changes nothing
    pass.add(line, "longer than " + std::to_string(compiler::kSourceLineRoom) +
                       " characters: the rest is read as a line of its own");
  }
  // The checks decode in place, so each pass works on its own copy; the chunk stays as read for
  // the other pass and for check_other_platform.
  std::string copy = chunk.text;
  const compiler::SourceLine source =
      compiler::classify_source_line(copy.data(), pass.build.platform_name);
  char* text = source.text;
  switch (source.kind) {
    // Messages are handed over without their kind letter; the ANSI, product and remap checks get
    // the whole line, as their helpers count positions from that letter.
    case LineKind::kMessage: check_message(pass, line, text + 1, source.prefixes); return;
    case LineKind::kAnsi: check_ansi(pass, line, text); return;
    case LineKind::kProduct: check_product(pass, line, text); return;
    case LineKind::kTerminalRemap:
      check_remap(pass, line, text, pass.terminal_remaps, "terminal");
      return;
    case LineKind::kUnattendedRemap:
      check_remap(pass, line, text, pass.unattended_remaps, "unattended");
      return;
    case LineKind::kOtherPlatform: check_other_platform(pass, line, chunk.text); return;
    case LineKind::kIgnored:
      // The rest of a long line was reported above and rarely starts with a kind letter, so it is
      // not judged a second time.
      if (!chunk.continued) check_ignored(pass, line, text, source.prefixes);
      return;
  }
}

// A stopped pass has read only part of the messages, so its count would differ for no reason of
// its own.
void finish(BuildPass& pass) {
  if (pass.stopped) return;
  if (pass.tally.declared != pass.tally.messages_read) {
    pass.add(pass.header_line, "the header declares " + std::to_string(pass.tally.declared) +
                                   " messages, but the " + build_name(pass.build) + " reads " +
                                   std::to_string(pass.tally.messages_read) +
                                   ": the compiler fails");
  }
}

// Platform messages of `pass` that `other` has no platform message for at
// the same number: the two builds number their messages differently there.
void compare_platform_messages(const BuildPass& pass, const BuildPass& other,
                               std::vector<LineFinding>& findings) {
  // Sorted by width just for the wording, so the counts read the same whichever pass comes first.
  const BuildPass& wide = pass.build.declared_count_bits == 32 ? pass : other;
  const BuildPass& narrow = pass.build.declared_count_bits == 32 ? other : pass;
  const std::string counts =
      "32-bit build: " + std::to_string(wide.tally.messages_read) +
      " messages, 16-bit build: " + std::to_string(narrow.tally.messages_read);
  for (const PlatformMessage& message : pass.platform_messages) {
    // The number alone decides, not the text: message 5 for one build pairs with message 5 for the
    // other. If only one build also has a platform message 6, that one is reported.
    const bool matched =
        std::any_of(other.platform_messages.begin(), other.platform_messages.end(),
                    [&](const PlatformMessage& there) { return there.number == message.number; });
    if (matched) continue;
    findings.push_back(LineFinding{
        message.line, "only the " + build_name(pass.build) + " reads this message (number " +
                          std::to_string(message.number) + "); the " + build_name(other.build) +
                          " has no message of its own there (" + counts + ")"});
  }
}

}  // namespace

// Returns false when the source cannot be read, and then adds no findings, not even those
// collected up to the failure.
bool check_language_source(platform::Disk& disk, const std::string& path, const build_variants::BuildVariant& build,
                           Findings& findings) {
  // Both builds read the source in one go, each line as it comes.
  BuildPass chosen(build, true);
  BuildPass other(other_build(build), false);
  const bool read = read_chunks(disk, path, compiler::kSourceLineRoom, [&](const TextChunk& chunk) {
    // Each pass stops on its own; reading goes on for the one that has not been rejected.
    if (!chosen.stopped) check_chunk(chosen, chunk);
    if (!other.stopped) check_chunk(other, chunk);
  });
  if (!read) return false;
  finish(chosen);
  finish(other);
  std::vector<LineFinding> all = std::move(chosen.findings);
  // Run in both directions, since each call lists only the unmatched messages of its first pass.
  // These findings are kept for both builds, whatever their report flag says.
  compare_platform_messages(chosen, other, all);
  compare_platform_messages(other, chosen, all);
  // The header count and the comparison come last but belong to earlier lines. A stable sort puts
  // them in place and keeps findings on one line in the order they were made.
  std::stable_sort(all.begin(), all.end(),
                   [](const LineFinding& a, const LineFinding& b) { return a.line < b.line; });
  for (const LineFinding& finding : all) findings.add(path, finding.line, finding.why);
  return true;
}

}  // namespace cvtool
