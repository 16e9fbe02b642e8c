#include "cvtool/check/language_check.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <unordered_map>
#include <vector>

#include "compiler/escape_decoder.h"
#include "compiler/language_source_reader.h"
#include "compiler/language_tables.h"
#include "cvtool/check/build_names.h"
#include "cvtool/check/text_misreadings.h"
#include "platform/ascii.h"

namespace cvtool {

namespace {

using build_variants::BuildVariant;
using compiler::LineKind;
using compiler::MessageLine;

// A message that stands behind a platform prefix: only one build reads it.
struct PlatformMessage {
  long line;
  std::int64_t number;  // counted from 0, as the compiled file numbers them
};

const build_variants::BuildVariant& other_build(const build_variants::BuildVariant& build) {
  return build.declared_count_bits == 32 ? build_variants::kDosBuild : build_variants::kOs2Build;
}

using platform::is_hex_digit;
using platform::is_lower;

// Whether `rest` fits what follows the line kind `kind`, so that a line that
// misses it only by a blank in front or by its letter case was most likely
// meant as one.
bool looks_like_line_kind(char kind, const char* rest) {
  switch (kind) {
    case 'L': return *rest != '\0' && *rest != '\n' && !is_lower(*rest);
    case 'A': return is_hex_digit(*rest);
    case 'P': return platform::is_digit(*rest) || *rest == '-';
    case 'T':
    case 'U': return is_hex_digit(*rest) || *rest == ' ';
    case '?': return compiler::starts_with_a_platform_name(rest);
    default: return false;
  }
}

// The rest of the line from `text`, without its line feed.
std::string up_to_line_feed(const char* text) {
  return std::string(text, std::strcspn(text, "\n"));
}

bool is_line_kind(char c) { return std::strchr("LAPTU?", c) != nullptr && c != '\0'; }

// What every piece after the first of a line too long for the compiler's
// room gets.
std::string long_line_why() {
  return "longer than " + std::to_string(compiler::kSourceLineRoom) +
         " characters: the rest is read as a line of its own";
}

constexpr char kWideNumber[] =
    "a numeric escape stands for more than a byte: only its low 8 bits are kept (every digit "
    "that follows belongs to the number)";

// One build's reading of the whole source, watched as the compiler's own
// reader (language_source_reader.h) files each line: its line kinds, its
// message tally, the tables it fills and where it rejects the source are
// the reader's, never counted here again. What the check adds is a look at
// each line's text for what its author most likely meant.
// What a pass collects of the findings on its lines.
enum class Collects {
  kNothing,
  kEverything,
  kMisreadPlatformTexts,  // on the lines that this build reads alone
};

class BuildPass : public compiler::SourceReadObserver {
 public:
  BuildPass(const build_variants::BuildVariant& its_build, Collects collects)
      : build(its_build), collects_(collects) {}

  build_variants::BuildVariant build;
  std::vector<SourceFinding> findings;
  MisreadLines misread;
  compiler::MessageTally tally;  // as the reader last told it
  std::vector<PlatformMessage> platform_messages;
  std::vector<SilencingCommentAt> comments;  // when it collects everything

 private:
  // A finding repeated on the same line, as each piece of a long line may
  // give it, is kept once; a line too long, repeated on the next line, is
  // one finding over both. Memory grows with the findings, not the input.
  void add(long at, FindingCode code, std::string why) {
    if (collects_ == Collects::kEverything) keep(at, code, std::move(why));
  }

  void keep(long at, FindingCode code, std::string why) {
    const auto [latest, fresh] = latest_.try_emplace(why, findings.size());
    if (!fresh && latest->second < findings.size()) {
      SourceFinding& earlier = findings[latest->second];
      const bool extends =
          earlier.lines.last == at || (earlier.lines.last + 1 == at && why == long_line_);
      if (earlier.code == code && earlier.why == why && extends) {
        earlier.lines.last = at;
        return;
      }
    }
    latest->second = findings.size();
    findings.push_back(SourceFinding{LineRange{at, at}, code, std::move(why)});
  }

  // Whether the findings on the text of the line filed last are collected.
  bool collects_misreadings() const {
    return collects_ == Collects::kEverything ||
           (collects_ == Collects::kMisreadPlatformTexts && line_prefixes_ > 0);
  }

  // A finding that the text of the line filed last is read otherwise than
  // meant.
  void add_misreading(FindingCode code, std::string why) {
    if (!collects_misreadings()) return;
    misread.add(line_);
    keep(line_, code, std::move(why));
  }

  void piece_read(const platform::TextReader::Line& piece) override {
    if (at_line_start_) ++line_;
    continued_ = !at_line_start_;
    at_line_start_ = piece.line_feed;
    // The piece as read: the line feed kept, zero bytes of the file included.
    raw_.assign(piece.text, piece.length);
    if (piece.line_feed) raw_ += '\n';
    // The rest of a longer line; a line feed alone changes nothing.
    if (continued_ && raw_ != "\n" && collects_ == Collects::kEverything) {
      misread.add(line_);
      add(line_, FindingCode::kSourceLineTooLong, long_line_);
    }
    if (collects_ == Collects::kEverything && !continued_) {
      if (auto comment = read_silencing_comment(std::string_view(piece.text, piece.length))) {
        comments.push_back(SilencingCommentAt{line_, std::move(*comment)});
      }
    }
  }

  void piece_passed_over() override {
    if (!continued_) check_ignored(raw_.c_str(), 0);
  }

  void line_filed(const compiler::SourceLine& source) override {
    line_findings_start_ = findings.size();
    kind_ = source.kind;
    line_prefixes_ = source.prefixes;
    // The check's own copy: the reader decodes its line in place.
    text_.assign(source.text);
    char* text = text_.data();
    switch (source.kind) {
      case LineKind::kMessage:
        prefixes_ = source.prefixes;
        written_.assign(text + 1);
        wide_numbers_ = 0;
        decoded_ = compiler::decode_escapes(text + 1, &wide_numbers_);
        length_ = std::strlen(text + 1);
        return;  // judged when the reader has tallied it
      case LineKind::kAnsi: check_ansi(text); return;
      case LineKind::kProduct: check_product(text); return;
      case LineKind::kTerminalRemap:
      case LineKind::kUnattendedRemap: check_remap(text); return;
      case LineKind::kOtherPlatform: check_other_platform(); return;
      case LineKind::kIgnored:
        if (!continued_) check_ignored(source.text, source.prefixes);
        return;
    }
  }

  void message_tallied(const char* text, MessageLine kind,
                       const compiler::MessageTally& now) override {
    tally = now;
    switch (kind) {
      case MessageLine::kEmpty:
        add(line_, FindingCode::kEmptyMessage,
            "the text is empty: neither header nor message, not counted");
        return;
      case MessageLine::kNotAHeader:
        add(line_, FindingCode::kNotAHeader,
            "no message count at its start: tried as the header line and ignored");
        return;
      case MessageLine::kHeader: {
        header_line_ = line_;
        const std::int32_t written = compiler::written_message_count(text).value_or(0);
        if (written != tally.declared) {
          add(line_, FindingCode::kCountDoesNotFit,
              "count " + std::to_string(written) + " does not fit the " + build_name(build) +
                  ": read as " + std::to_string(tally.declared));
        }
        if (tally.declared == 0) {
          add(line_, FindingCode::kHeaderDeclaresNone,
              "the header declares 0 messages: the next 'L' line is a header again");
        } else if (tally.declared > compiler::kMessagePointerCount) {
          add(line_, FindingCode::kTooManyDeclared,
              "the header declares " + std::to_string(tally.declared) +
                  " messages, more than the " + std::to_string(compiler::kMessagePointerCount) +
                  " the compiler holds: it fails");
        }
        return;
      }
      case MessageLine::kStored:
      case MessageLine::kNotStored: break;
    }
    const std::int64_t number = tally.messages_read - 1;
    if (prefixes_ > 0) platform_messages.push_back(PlatformMessage{line_, number});
    if (wide_numbers_ > 0) add_misreading(FindingCode::kWideEscape, kWideNumber);
    if (length_ < decoded_) {
      add_misreading(FindingCode::kZeroByteInMessage, "a zero byte ends the message: the " +
                                                          std::to_string(decoded_ - length_) +
                                                          " bytes decoded after it are dropped");
    }
    check_escapes(std::string_view(text_.data() + 1, decoded_), DecodedText::kMessage);
    if (tally.messages_read > compiler::kMessagePointerCount && !over_count_reported_) {
      over_count_reported_ = true;
      add(line_, FindingCode::kTooManyMessages,
          "message " + std::to_string(number) + " is one more than the " +
              std::to_string(compiler::kMessagePointerCount) + " the compiler holds: it fails");
    }
    if (tally.running_total > compiler::kMessageMemorySize && !over_size_reported_) {
      over_size_reported_ = true;
      add(line_, FindingCode::kMessagesTooLarge,
          "the messages up to here need " + std::to_string(tally.running_total) +
              " bytes, more than the " + std::to_string(compiler::kMessageMemorySize) +
              " available: the compiler fails");
    }
  }

  void source_rejected(int result) override {
    std::string why;
    switch (kind_) {
      case LineKind::kAnsi:
        why = "the ANSI translate table would exceed its " +
              std::to_string(compiler::kAnsiTableSize) + " bytes";
        break;
      case LineKind::kProduct:
        why = result == compiler::kMisplacedDefaultProduct
                  ? "a default product line after a product name or another default"
                  : "product names would exceed the " +
                        std::to_string(compiler::kProductMemorySize) +
                        " bytes of product string memory";
        break;
      case LineKind::kTerminalRemap:
      case LineKind::kUnattendedRemap:
        // The line is not read at all: what its numbers would have been
        // does not matter.
        findings.resize(line_findings_start_);
        why = std::string("the ") +
              (kind_ == LineKind::kTerminalRemap ? "terminal" : "unattended") +
              " remap table would exceed its " + std::to_string(compiler::kRemapTableSize) +
              " entries";
        break;
      default: why = "the compiler stops with result " + std::to_string(result); break;
    }
    add(line_, FindingCode::kSourceRejected, why + ": the compiler rejects the source here");
  }

  void source_finished(int /*result*/, const compiler::MessageTally& now) override {
    tally = now;
    if (tally.declared != tally.messages_read) {
      add(header_line_, FindingCode::kCountMismatch,
          "the header declares " + std::to_string(tally.declared) + " messages, but the " +
              build_name(build) + " reads " + std::to_string(tally.messages_read) +
              ": the compiler fails");
    }
  }

  void check_escapes(std::string_view decoded, DecodedText kind);
  void check_ignored(const char* text, int prefixes);
  void check_other_platform();
  void check_ansi(char* text);
  void check_product(char* text);
  void check_remap(const char* text);

  const Collects collects_;
  const std::string long_line_ = long_line_why();
  // Each why's latest finding, in `findings`.
  std::unordered_map<std::string, std::size_t> latest_;
  long line_ = 0;              // of the piece read last, counted from 1
  bool continued_ = false;     // that piece is the rest of a longer line
  bool at_line_start_ = true;  // the next piece starts a line
  std::string raw_;            // that piece as read
  std::string text_;           // the line filed last, from its kind on: the check's copy
  std::string written_;        // its message or ANSI text as written, before decoding
  int line_prefixes_ = 0;      // the platform prefixes in front of its kind
  LineKind kind_ = LineKind::kIgnored;
  std::size_t line_findings_start_ = 0;  // the findings made before that line
  // The message line filed last, as the check decodes it.
  int prefixes_ = 0;
  int wide_numbers_ = 0;
  std::size_t decoded_ = 0;
  std::size_t length_ = 0;
  long header_line_ = 0;
  std::map<std::int32_t, long> named_at_;  // product code: line of its name
  bool over_count_reported_ = false;
  bool over_size_reported_ = false;
};

void BuildPass::check_ignored(const char* text, int prefixes) {
  if (prefixes > 0) {
    add(line_, FindingCode::kNoKindAfterPrefix,
        "no line kind behind the platform prefix (" + quoted(up_to_line_feed(text)) +
            "): the line is ignored");
    return;
  }
  const char* start = text;
  while (*start == ' ' || *start == '\t') ++start;
  if (start != text && is_line_kind(*start) && looks_like_line_kind(*start, start + 1)) {
    add(line_, FindingCode::kBlankBeforeLineKind,
        std::string("starts with a blank: '") + *start +
            "' is a line kind only in the first column; the line is ignored");
    return;
  }
  const char upper = static_cast<char>(text[0] - 'a' + 'A');
  if (is_lower(text[0]) && is_line_kind(upper) && looks_like_line_kind(upper, text + 1)) {
    add(line_, FindingCode::kLowerCaseLineKind,
        std::string("'") + text[0] + "' is no line kind (only '" + upper +
            "' is): the line is ignored");
  }
}

void BuildPass::check_other_platform() {
  // Taken by the other build, unless its prefixes stop that one too.
  std::string copy = raw_;
  const compiler::SourceLine there =
      compiler::classify_source_line(copy.data(), other_build(build).platform_name);
  if (there.kind != LineKind::kOtherPlatform) return;
  const char* prefix = there.text;
  const bool names_a_build = compiler::starts_with_a_platform_name(prefix + 1);
  if (names_a_build) {
    add(line_, FindingCode::kPrefixNamesBoth,
        "its platform prefixes name both builds: neither takes the line");
    return;
  }
  add(line_, FindingCode::kPrefixNamesNeither,
      "platform prefix " +
          quoted(std::string(prefix, std::min<std::size_t>(4, std::strlen(prefix)))) +
          " names neither build (OS2 or DOS, in capitals): the line is ignored");
}

void BuildPass::check_ansi(char* text) {
  switch (compiler::ansi_line_form(text)) {
    case compiler::AnsiForm::kNoBlankAfterCode:
      add(line_, FindingCode::kAnsiBlankMissing,
          "an 'A' line needs a blank in position 6, behind four code digits: ignored");
      return;
    case compiler::AnsiForm::kTextStartsWithBlank:
      add(line_, FindingCode::kAnsiTextAfterBlank,
          "the ANSI text must start right after the one blank: ignored");
      return;
    case compiler::AnsiForm::kEntry: break;
  }
  if (!compiler::ansi_code(text)) {
    add(line_, FindingCode::kAnsiCodeMissing,
        "no hexadecimal code in positions 2 to 5: the entry gets code 0");
  }
  // What stands behind the blank that ends the text, unless it is a comment.
  const char* after = std::strchr(text + 6, ' ');
  if (after != nullptr) {
    while (*after == ' ' || *after == '\t') ++after;
    if (*after != '\0' && *after != '\n' && *after != ';') {
      add(line_, FindingCode::kAnsiTextCut,
          "the ANSI text ends at the first blank: " + quoted(up_to_line_feed(after)) +
              " is dropped (a blank is written \\b)");
    }
  }
  char* const ansi = compiler::ansi_text(text);
  written_.assign(ansi);
  int wide_numbers = 0;
  const std::size_t decoded = compiler::decode_escapes(ansi, &wide_numbers);
  if (wide_numbers > 0) add_misreading(FindingCode::kWideEscape, kWideNumber);
  check_escapes(std::string_view(ansi, decoded), DecodedText::kAnsi);
}

// `written_` against `decoded`, what the decoder made of it.
void BuildPass::check_escapes(std::string_view decoded, DecodedText kind) {
  if (!collects_misreadings()) return;
  for (UnknownEscape& escape : unknown_escapes(written_.c_str())) {
    add_misreading(escape.code, std::move(escape.why));
  }
  std::string cut = semicolon_cut(written_.c_str(), decoded, kind);
  if (!cut.empty()) add_misreading(FindingCode::kSemicolonCutsText, std::move(cut));
}

void BuildPass::check_product(char* text) {
  const compiler::ProductLine product = compiler::read_product_line(text, build.product_code_bits);
  if (product.code != product.full_code) {
    add(line_, FindingCode::kProductCodeDoesNotFit,
        "product code " + std::to_string(product.full_code) + " is read as " +
            std::to_string(product.code) + " by the " + build_name(build));
  }
  if (product.code == -1) return;
  if (product.code < -1 || product.code >= compiler::kProductPointerCount) {
    add(line_, FindingCode::kProductCodeOutside,
        "product code " + std::to_string(product.code) +
            " is outside -1 to 255: the line is ignored");
    return;
  }
  if (std::strchr(product.name, ';') != nullptr) {
    add(line_, FindingCode::kSemicolonInProduct,
        "';' is part of the product name " + quoted(product.name) + ", not a comment");
  }
  const auto earlier = named_at_.find(product.code);
  if (earlier != named_at_.end()) {
    add(line_, FindingCode::kProductRenamed,
        "product " + std::to_string(product.code) + " was named on line " +
            std::to_string(earlier->second) + "; this line replaces that name");
  }
  named_at_[product.code] = line_;
}

void BuildPass::check_remap(const char* text) {
  const compiler::RemapLine remap = compiler::read_remap_line(text);
  if (remap.numbers == 0) {
    add(line_, FindingCode::kRemapWithoutNumber,
        "no hexadecimal number: the entry holds two zeros");
  } else if (remap.numbers == 1) {
    add(line_, FindingCode::kRemapOneNumber,
        "one hexadecimal number only: the entry's first half stays zero");
  }
  if (remap.first > 0xFFFF || remap.second > 0xFFFF) {
    add(line_, FindingCode::kRemapNumberTooWide,
        "a number wider than 16 bits keeps only its low 16 bits");
  }
}

// Platform messages of `pass` that `other` has no platform message for at
// the same number: the two builds number their messages differently there.
void compare_platform_messages(const BuildPass& pass, const BuildPass& other,
                               std::vector<SourceFinding>& findings) {
  const BuildPass& wide = pass.build.declared_count_bits == 32 ? pass : other;
  const BuildPass& narrow = pass.build.declared_count_bits == 32 ? other : pass;
  const std::string counts =
      "32-bit build: " + std::to_string(wide.tally.messages_read) +
      " messages, 16-bit build: " + std::to_string(narrow.tally.messages_read);
  for (const PlatformMessage& message : pass.platform_messages) {
    const bool matched =
        std::any_of(other.platform_messages.begin(), other.platform_messages.end(),
                    [&](const PlatformMessage& there) { return there.number == message.number; });
    if (matched) continue;
    findings.push_back(
        SourceFinding{LineRange{message.line, message.line}, FindingCode::kOneBuildMessage,
                      "only the " + build_name(pass.build) + " reads this message (number " +
                          std::to_string(message.number) + "); the " + build_name(other.build) +
                          " has no message of its own there (" + counts + ")"});
  }
}

}  // namespace

void MisreadLines::add(long line) {
  // A source is read line after line: most belong at the end.
  if (lines_.empty() || lines_.back() < line) {
    lines_.push_back(line);
    return;
  }
  const auto place = std::lower_bound(lines_.begin(), lines_.end(), line);
  if (*place != line) lines_.insert(place, line);
}

bool MisreadLines::contains(long line) const {
  return std::binary_search(lines_.begin(), lines_.end(), line);
}

std::optional<LanguageSourceReview> review_language_source(
    platform::Disk& disk, const std::string& path, const build_variants::BuildVariant& build,
    bool both_builds) {
  // Each build reads the source with the compiler's own reader, into tables
  // of its own, and prints nothing.
  BuildPass chosen(build, Collects::kEverything);
  BuildPass other(other_build(build),
                  both_builds ? Collects::kMisreadPlatformTexts : Collects::kNothing);
  for (BuildPass* pass : {&chosen, &other}) {
    compiler::HeapMemory memory;
    compiler::LanguageTables tables;
    if (!compiler::create_language_tables(tables, memory, nullptr)) throw std::bad_alloc();
    const int result =
        compiler::read_language_source(disk, path.c_str(), tables, nullptr, pass->build, pass);
    if (result == compiler::kCannotOpenSource || result == compiler::kSourceReadError) {
      return std::nullopt;
    }
  }
  LanguageSourceReview review{std::move(chosen.findings), std::move(chosen.misread),
                              std::move(chosen.comments)};
  for (SourceFinding& finding : other.findings) {
    review.misread.add(finding.lines.first);
    review.findings.push_back(std::move(finding));
  }
  compare_platform_messages(chosen, other, review.findings);
  compare_platform_messages(other, chosen, review.findings);
  std::stable_sort(
      review.findings.begin(), review.findings.end(),
      [](const SourceFinding& a, const SourceFinding& b) { return a.lines.first < b.lines.first; });
  return review;
}

bool check_language_source(platform::Disk& disk, const std::string& path,
                           const build_variants::BuildVariant& build, Findings& findings) {
  const std::optional<LanguageSourceReview> review = review_language_source(disk, path, build);
  if (!review) return false;
  // Each comment is taken before the lines after it are reported, and its
  // faults keep their place in the order of the lines.
  std::size_t comment = 0;
  for (const SourceFinding& finding : review->findings) {
    findings.take_silencing_comments_before(path, review->comments, &comment, finding.lines.first);
    findings.report(finding.code, path, finding.lines, finding.why);
  }
  findings.take_silencing_comments_before(path, review->comments, &comment,
                                          std::numeric_limits<long>::max());
  return true;
}

}  // namespace cvtool
