/*
 * Runs the converter's own configuration reading over a file and turns what it would misread, pass
 * over or stop at into findings. check_file hands the object itself to the reading as its
 * listener, and the callbacks keep a stack of open files in reading_, whose top gives the path and
 * line for a finding. Keyword lines end in check_keyword, whose handlers report on the line and
 * then take it into shared state: values_, the address table and the directory settings. That
 * state carries over from one check_file to the next, so check_record is to be called after the
 * reading and records_written after check_record.
 */
#include "cvtool/check/config_check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "converter/fatal_error.h"
#include "converter/home_directory.h"
#include "converter/text_operations.h"
#include "cvtool/check/build_names.h"
#include "cvtool/check/dos_paths.h"
#include "cvtool/check/keyword_spelling.h"
#include "cvtool/check/text_chunks.h"

namespace cvtool {

namespace {

// The first word of a line, as a finding names it.
std::string first_word(const char* text) {
  // Stops at white space or the closing zero, so the text has to be zero-terminated. "Adress
  // 2:250/1" gives "Adress", and a text that starts with white space gives an empty word, which is
  // why callers cut leading blanks first.
  const char* end = text;
  while (*end != '\0' && !converter::is_white_space(*end)) ++end;
  return std::string(text, end);
}

// The keywords that name a directory, in the order the check keeps their
// settings.
constexpr converter::Keyword kDirectoryKeywords[] = {
    converter::Keyword::kHold, converter::Keyword::kNetFile, converter::Keyword::kNetMail};

// The name of a directory field, as its keyword spells it.
std::string directory_field(converter::Keyword keyword) {
  return std::string(converter::keyword_text(keyword));
}

// Where each of kDirectoryKeywords keeps its setting.
std::size_t directory_index(converter::Keyword keyword) {
  // The position in kDirectoryKeywords is the index into directories_: kHold is 0, kNetFile 1,
  // kNetMail 2. Another keyword would give 3, one past the last, so callers pass these three
  // alone. check_record also uses the plain numbers 0 to 2, so a change of the order has to be
  // made there too.
  return static_cast<std::size_t>(
      std::find(std::begin(kDirectoryKeywords), std::end(kDirectoryKeywords), keyword) -
      std::begin(kDirectoryKeywords));
}

// How many characters of `piece` come before its first zero byte: all of
// them when it holds none.
std::size_t characters_before_zero(const platform::TextReader::Line& piece) {
  // The search is bounded by the piece's length and not by a terminator. A piece of eight
  // characters, "Zone 2", a zero byte and "x", gives 6.
  const void* zero = std::memchr(piece.text, '\0', piece.length);
  return zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - piece.text)
                         : piece.length;
}

// The point is written even when it is 0, so an address shows in findings as "2:250/1.0".
std::string address_text(const converter::PrimaryAddress& a) {
  return std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node) + "." +
         std::to_string(a.point);
}

std::string address_text(const converter::AddressLine& a) {
  return address_text(converter::PrimaryAddress{a.zone, a.net, a.node, a.point});
}

// Only the view shrinks; nothing is copied, so the result is good no longer than the text behind
// it.
std::string_view without_trailing_white_space(std::string_view text) {
  while (!text.empty() && converter::is_white_space(text.back())) text.remove_suffix(1);
  return text;
}

// What stands in front of the first ';' behind a blank in `text`, its
// trailing blanks left out: the argument as its author most likely meant
// it, with a comment behind it that the converter reads as part of the
// argument, as a comment mark counts only in the first column. Empty when
// there is no such ';'.
std::string_view before_comment(std::string_view text) {
  // Starts at 1 because a ';' counts only with a blank in front of it: "points.cfg ; mine" gives
  // "points.cfg", while "a;b" gives nothing. For " ;x" the part in front is blanks alone and is
  // trimmed to an empty view, which callers treat like a text without a comment.
  for (std::size_t at = 1; at < text.size(); ++at) {
    if (text[at] == ';' && converter::is_blank(text[at - 1])) {
      return without_trailing_white_space(text.substr(0, at));
    }
  }
  return {};
}

// The end of a finding on an argument whose comment the converter reads as
// part of it, where `meant`, the text before the comment, names what was
// meant.
std::string comment_is_read(converter::Keyword keyword, std::string_view meant) {
  // Starts with "; " because callers append it straight to a reason they have already worded.
  return "; ';' starts a comment only in the first column, and " + quoted(std::string(meant)) +
         " is there: write '" + std::string(converter::keyword_text(keyword)) + " " +
         std::string(meant) + "' and the comment on a line of its own";
}

// Whether `text` holds one number and nothing else but white space.
bool is_bare_number(const char* text) {
  // Scanning moves the local copy of the pointer past the number, and what is left must be blank:
  // "5 " passes, "5.1" does not, as ".1" remains.
  long long number = 0;
  return converter::scan_wide_decimal(&text, &number) && is_blank_text(text);
}

}  // namespace

// The wording for a full table is built once here, since each address line beyond the table's end
// reports the same text.
ConfigCheck::ConfigCheck(platform::Disk& disk, char** environment,
                         build_variants::BuildVariant build, Findings& findings,
                         bool every_passed_line)
    : disk_(disk),
      build_(build),
      findings_(findings),
      table_full_("address number " + std::to_string(converter::kMaxAddresses + 1) +
                  ": the table holds " + std::to_string(converter::kMaxAddresses) + "; ignored"),
      every_passed_line_(every_passed_line) {
  // Settled before any reading, as check_file passes it on to the reading and
  // report_missing_include builds names from it. Whether the case of the variable's name matters
  // depends on the build.
  home_ = converter::settle_home_directory(disk, environment, build.environment_name_ignores_case);
}

// Returns whether the given file itself could be read. A run that stops inside an included file
// still counts as a success here, because run_stopped has already reported it; a stop at the given
// file itself returns false and leaves the message to the caller.
bool ConfigCheck::check_file(const std::string& path) {
  // These two flags belong to a single call. run_stopped_, values_ and the count of includes are
  // left as they are, so several files checked in turn add up to one run.
  top_file_read_ = false;
  stopped_in_include_ = false;
  converter::ConfigFiles files{disk_, nullptr, home_, includes_read_, *this, this};
  try {
    converter::read_config_path(files, path, 0);
  } catch (const converter::FatalError&) {
    // The exception can leave files on the stack that never got their file_ended. They are dropped
    // because file_started takes an empty stack as the sign of a top file.
    reading_.clear();
    // Not reset by a later call: once a run has stopped, check_record reports nothing.
    run_stopped_ = true;
    return stopped_in_include_;
  }
  return top_file_read_;
}

void ConfigCheck::file_started(const std::string& path) {
  if (reading_.empty()) {
    // An empty stack means this is the file given to check_file, and its start is the proof that
    // it could be opened.
    top_file_read_ = true;
  } else if (std::any_of(reading_.begin(), reading_.end(),
                         [&](const OpenFile& open) { return open.path == path; })) {
    // Looked up before the new file is pushed, so that back() is still the file holding the
    // Include line. Only files open at this moment are compared: a file included twice in a row
    // has been popped in between and gives no finding, while one that includes itself does.
    const OpenFile& including = reading_.back();
    findings_.report(FindingCode::kIncludeReadAgain, including.path, including.line,
                     "Include " + quoted(path) +
                         " is a file being read already: it is read again at every level up to "
                         "the nesting limit");
  }
  reading_.push_back(OpenFile{path});
}

// Has to pair with file_started; popping an empty stack is undefined.
void ConfigCheck::file_ended() { reading_.pop_back(); }

void ConfigCheck::line_read(const platform::TextReader::Line& piece,
                            std::optional<converter::Keyword> keyword) {
  OpenFile& file = reading_.back();
  const std::size_t visible = characters_before_zero(piece);
  // A piece without a line feed leaves the flag false, so the piece after it comes here too, until
  // one brings the line feed.
  if (!file.at_line_start) {
    file.at_line_start = piece.line_feed;
    check_continued(file.path, file.line, piece, visible, keyword);
    return;
  }
  ++file.line;
  file.at_line_start = piece.line_feed;
  check_line(file.path, file.line, piece, visible, keyword);
}

void ConfigCheck::take_keyword_line(converter::Keyword keyword,
                                    converter::KeywordArgument argument) {
  // Uses the line number that line_read counted, so line_read has to come first for the same line.
  const OpenFile& file = reading_.back();
  check_keyword(file.path, file.line, keyword, argument);
}

void ConfigCheck::include_passed_over(const char* name, const std::string& included,
                                      converter::IncludePassedOver why) {
  // An Include that is passed over is not expected on the stack, so the top is the file that holds
  // the Include line.
  const OpenFile& file = reading_.back();
  const std::string& path = file.path;
  const long line = file.line;
  switch (why) {
    case converter::IncludePassedOver::kTooDeep:
      findings_.report(FindingCode::kIncludeTooDeep, path, line,
                       "Include nested deeper than " + std::to_string(converter::kMaxIncludeDepth) +
                           " levels: passed over");
      return;
    case converter::IncludePassedOver::kTooMany:
      findings_.report(FindingCode::kTooManyIncludes, path, line,
                       "more than " + std::to_string(converter::kMaxIncludesRead) +
                           " Include lines in one run: passed over");
      return;
    case converter::IncludePassedOver::kMissing:
      report_missing_include(path, line, name, included);
      return;
    case converter::IncludePassedOver::kFolder:
      findings_.report(FindingCode::kIncludeFolder, path, line,
                       "Include " + quoted(included) + " is a folder, not a file: passed over");
      return;
  }
}

void ConfigCheck::report_missing_include(const std::string& path, long line, const char* name,
                                         const std::string& included) {
  // Tries the most telling explanation first: a name with a drive or root of its own, then a
  // comment taken into the name, then a plain missing file. Each path reports exactly one finding.
  // `name` is the argument as written, `included` the name the converter looked for.
  const std::string_view written(name);
  const std::string blanks_at_end = !written.empty() && converter::is_blank(written.back())
                                        ? " (the blanks at its end are part of the name)"
                                        : "";
  // The name meant from the root or a drive of its own, which the home
  // folder in front makes a name that no system has.
  if (home_ && names_drive_or_root(written)) {
    // A comment behind the name is part of it too; the name to write leaves
    // it out.
    const std::string_view commented = before_comment(written);
    // The suggestion is built from the name without its comment or trailing blanks. There may be
    // no relative form, and then the finding only names the home folder.
    const std::optional<std::string> relative = name_relative_to(
        *home_, commented.empty() ? without_trailing_white_space(written) : commented);
    const std::string comment_apart =
        commented.empty() ? ""
                          : "; ';' starts a comment only in the first column: write the comment "
                            "on a line of its own";
    // The note on blanks at the end is left out when there is a comment, because the finding then
    // closes with advice on the comment instead.
    findings_.report(
        FindingCode::kIncludeFromDriveOrRoot, path, line,
        "Include " + quoted(std::string(written)) + " is looked for as " + quoted(included) +
            " and passed over" + (commented.empty() ? blanks_at_end : "") +
            ": the converter puts the home folder in front of every Include name, "
            "even one with a drive or a root of its own; " +
            (relative ? "write 'Include " + *relative + "'"
                      : "write the name relative to the home folder " + quoted(*home_)) +
            comment_apart);
    return;
  }
  // Ends without "passed over", as both findings below add it in their own wording.
  const std::string why = "Include " + quoted(included) + " cannot be opened" + blanks_at_end;
  const std::string_view meant = before_comment(written);
  // The comment is blamed only when the name without it, with the home folder in front, is a file
  // on the disk. For "points.cfg ; mine" that means "points.cfg" has to exist there; otherwise the
  // finding stays the plain missing one.
  if (!meant.empty() && disk_.path_kind((home_.value_or("") + std::string(meant)).c_str()) ==
                            platform::PathKind::kFile) {
    findings_.report(FindingCode::kCommentInArgument, path, line,
                     why + ", passed over" + comment_is_read(converter::Keyword::kInclude, meant));
    return;
  }
  findings_.report(FindingCode::kIncludeMissing, path, line, why + ": passed over");
}

void ConfigCheck::run_stopped(const std::string& path, converter::ReadStop why) {
  // The file given to check_file itself: that is no finding, but the check
  // fails. Otherwise the finding goes on the Include line that named the
  // file: in the file being read when the file could not be opened, in the
  // one around it when it could not be read to its end.
  const std::size_t open_above = why == converter::ReadStop::kCannotRead ? 2 : 1;
  // With A including B, a B that cannot be opened leaves the stack at [A], and one above the end
  // is index 0, A. A B that breaks off while being read leaves [A, B], and two above the end is A
  // again. For the top file the stack holds 0 or 1 entries, one too few in each case, so nothing
  // is reported.
  if (reading_.size() < open_above) return;
  const std::size_t including = reading_.size() - open_above;
  // Read by check_file after the exception, to tell this stop from a failure of the top file.
  stopped_in_include_ = true;
  const OpenFile& file = reading_[including];
  findings_.report(FindingCode::kIncludeStopsRun, file.path, file.line,
                   "Include " + quoted(path) +
                       (why == converter::ReadStop::kCannotOpen ? " cannot be opened"
                                                                : " cannot be read to its end") +
                       ": the converter stops here with \"" +
                       converter::unable_to_read_message(path) + "\"");
}

// Tells the piece's kind where it lies, by the converter's own grammar:
// most lines are passed over without a finding, and none of them is
// copied.
void ConfigCheck::check_line(const std::string& path, long line,
                             const platform::TextReader::Line& piece, std::size_t visible,
                             std::optional<converter::Keyword> keyword) {
  // Comes before the sorting into kinds, so a zero byte is reported in comments and passed-over
  // lines as well. From here on only the part in front of it counts.
  if (visible < piece.length) report_zero_byte(path, line, piece, visible);
  const char* text = piece.text;
  // Comments and short lines hold no keyword, and are passed over with no
  // finding but a mistyped keyword. A comment may silence findings on the
  // next line.
  if (converter::is_comment_line(text, visible)) {
    // The comment is handed over with its own line number, from which the findings can tell which
    // line is the next.
    if (const auto comment = read_silencing_comment(std::string_view(text, visible))) {
      findings_.take_silencing_comment(path, line, *comment);
    }
    return;
  }
  if (keyword) {
    check_keyword_line(path, line, piece, *keyword, visible);
    return;
  }
  // Most such lines start with a word for the mailer ("Baud 9600").
  if (visible == 0 || !converter::is_letter(text[0])) {
    // Testing the length first keeps text[0] from being read in an empty line.
    check_unlettered_line(path, line, std::string_view(text, visible));
    return;
  }
  // No zero byte is a letter: the first word ends before the first one.
  const std::size_t letters = platform::TextReader::leading_letters(piece);
  // The count of leading letters, and not the first word, goes along for the comparison with
  // keywords, since a digit may follow the letters directly.
  check_passed_over(path, line, std::string_view(text, visible), letters);
}

void ConfigCheck::check_continued(const std::string& path, long line,
                                  const platform::TextReader::Line& piece, std::size_t visible,
                                  std::optional<converter::Keyword> keyword) {
  // The rest of a longer line; a line feed alone changes nothing.
  if (piece.length == 0 && piece.line_feed) return;
  // Comes for each further piece of the line: a line read in three pieces is reported twice, both
  // times under the same number. A line that just fits, with its line feed alone in the next
  // piece, has returned above.
  report_continued(path, line);
  if (visible < piece.length) report_zero_byte(path, line, piece, visible);
  // Passed over, whatever it starts with, unless it starts with a keyword.
  if (keyword && !converter::is_comment_line(piece.text, visible)) {
    // The converter reads the rest as a line of its own, so a keyword that happens to stand at the
    // cut takes effect and has to be taken into the values like any other.
    check_keyword_line(path, line, piece, *keyword, visible);
  }
}

void ConfigCheck::check_unlettered_line(const std::string& path, long line,
                                        std::string_view shown) {
  // Also guards the loop below, which has no bound of its own: a line that is not blank holds a
  // character that stops it.
  if (is_blank_text(shown)) return;
  const char* text = shown.data();
  std::size_t start = 0;
  while (converter::is_blank(text[start])) ++start;
  // "  Zone 2" gives a start of 2 and is matched from "Zone 2" on. With a start of 0 there is no
  // blank to report, and the line goes on to the tests below.
  if (start > 0 && converter::match_keyword(text + start, shown.size() - start)) {
    report_blank_before_keyword(path, line, shown.substr(start));
    return;
  }
  // The byte order mark some editors write at the start of a UTF-8 file.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // The substr clamps to the line's length, so a line shorter than the mark simply compares
  // unequal.
  if (shown.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    const std::string_view rest = shown.substr(kByteOrderMark.size());
    // A mark with no keyword behind it is no finding of this kind; such a line falls through and
    // is treated like other passed-over lines.
    if (converter::match_keyword(rest.data(), rest.size())) {
      findings_.report(FindingCode::kByteOrderMarkBeforeKeyword, path, line,
                       "starts with a UTF-8 byte order mark: the keyword " +
                           quoted(first_word(std::string(rest).c_str())) +
                           " counts only in the first column; line passed over; save the file "
                           "without the mark");
      return;
    }
  }
  // The first word ends at the first character that is no letter.
  check_passed_over(path, line, shown, 0);
}

void ConfigCheck::report_continued(const std::string& path, long line) {
  findings_.report(FindingCode::kConfigLineTooLong, path, line,
                   "longer than " + std::to_string(converter::kReadLimit) +
                       " characters: the rest is read as a line of its own");
}

void ConfigCheck::report_zero_byte(const std::string& path, long line,
                                   const platform::TextReader::Line& piece, std::size_t visible) {
  // Needs `visible` to be less than the length, as the subtraction would wrap around otherwise.
  // Nothing but blanks behind the zero byte means nothing is lost, so there is no finding.
  if (is_blank_text(std::string_view(piece.text + visible + 1, piece.length - visible - 1))) return;
  // Columns count from 1: with "Zone 2" in front of the zero byte, `visible` is 6 and the column
  // reported is 7.
  findings_.report(FindingCode::kConfigZeroByte, path, line,
                   "zero byte in column " + std::to_string(visible + 1) +
                       ": the rest of the line is passed over");
}

void ConfigCheck::report_longer_word(const std::string& path, long line, std::string_view text,
                                     converter::Keyword keyword) {
  // The text has to start with the keyword, as its length marks where the argument begins. "Zones
  // 2" read as Zone has the argument "s 2". The copy also gives first_word the terminator it
  // needs.
  const std::string whole(text);
  findings_.report(FindingCode::kKeywordInLongerWord, path, line,
                   quoted(first_word(whole.c_str())) + " is read as the keyword '" +
                       std::string(converter::keyword_text(keyword)) + "' with the argument " +
                       quoted(whole.substr(converter::keyword_length(keyword))));
}

void ConfigCheck::report_blank_before_keyword(const std::string& path, long line,
                                              std::string_view keyword_line) {
  // `keyword_line` has to start at the keyword itself; with its blanks still in front, first_word
  // would quote an empty word.
  findings_.report(FindingCode::kBlankBeforeKeyword, path, line,
                   "starts with a blank: the keyword " +
                       quoted(first_word(std::string(keyword_line).c_str())) +
                       " counts only in the first column; line passed over");
}

void ConfigCheck::check_passed_over(const std::string& path, long line, std::string_view text,
                                    std::size_t letters) {
  // Compared by its letters alone: "Adress2:250/1" is the mistyped line of
  // an address as much as "Adress 2:250/1".
  const std::optional<converter::Keyword> meant =
      mistyped_keyword(std::string_view(text.data(), letters));
  // Words meant for other programs are common in such a file, so without every_passed_line_ only a
  // likely misspelling is worth a finding.
  if (meant || every_passed_line_) report_passed_over(path, line, text, meant);
}

void ConfigCheck::report_passed_over(const std::string& path, long line, std::string_view text,
                                     std::optional<converter::Keyword> meant) {
  // Quotes the whole first word, which can be longer than the letters that were compared:
  // "Adress2:250/1" is shown in full, though only "Adress" was matched.
  std::string why =
      quoted(first_word(std::string(text).c_str())) + " is not a keyword the converter reads";
  if (meant) {
    why += ", but looks like the keyword '" + std::string(converter::keyword_text(*meant)) +
           "' mistyped";
  }
  findings_.report(meant ? FindingCode::kMistypedKeyword : FindingCode::kLinePassedOver, path, line,
                   why + "; line passed over");
}

// The one place where a keyword line changes the run's state. Handlers have to be called in the
// order of the lines, because a Zone line acts on the address after it and a later directory line
// replaces an earlier one.
void ConfigCheck::check_keyword(const std::string& path, long line, converter::Keyword keyword,
                                converter::KeywordArgument keyword_argument) {
  using converter::Keyword;
  const char* argument = keyword_argument.text;
  switch (keyword) {
    case Keyword::kZone: check_zone(path, line, argument); break;
    // The flag is set before the text is looked at, so an empty System or Sysop line still counts
    // as present in check_record and gets a finding of its own here.
    case Keyword::kSystem:
    case Keyword::kSysop:
      (keyword == Keyword::kSystem ? system_name_ : sysop_name_) = true;
      if (*converter::skip_blanks(argument) == '\0') {
        findings_.report(FindingCode::kEmptyText, path, line,
                         "empty " + std::string(converter::keyword_text(keyword)) +
                             " text: it counts as present");
      }
      break;
    case Keyword::kBoss: check_boss(path, line, argument); break;
    case Keyword::kPoint:
    case Keyword::kAka:
    case Keyword::kAddress: check_address(path, line, keyword, argument); break;
    case Keyword::kHold:
    // Directories get the whole KeywordArgument and not just its text, since check_directory looks
    // up the argument through its from().
    case Keyword::kNetFile:
    case Keyword::kNetMail: check_directory(path, line, keyword, keyword_argument); break;
    case Keyword::kPrivateNet: check_private_net(path, line, argument); break;
    // The reading follows an Include itself and never hands it on.
    case Keyword::kInclude: break;
  }
}

void ConfigCheck::check_fits(const std::string& path, long line, long long value) {
  // Compares the number with what is left of it in the build's width. In 16 bits, 70000 would be
  // kept as 4464, and the finding names both.
  const long long kept = converter::keep_low_bits(value, build_.width_bits);
  if (kept != value) {
    findings_.report(FindingCode::kNumberDoesNotFit, path, line,
                     "number " + std::to_string(value) + " does not fit the " + build_name(build_) +
                         ": read as " + std::to_string(kept));
  }
}

// Each check below names what it sees in the line (a number that does not
// fit the build, a line that changes nothing), then takes the line into the
// run's values exactly as the converter's reader does.

void ConfigCheck::check_zone(const std::string& path, long line, const char* argument) {
  long long value = 0;
  const char* text = converter::skip_blanks(argument);
  const bool number = converter::scan_wide_decimal(&text, &value);
  if (number) check_fits(path, line, value);
  // take_zone gets 0 when there is no number, and the result is judged after narrowing. A number
  // that does not fit can therefore also end up as zone 0, after check_fits has reported it.
  const long long zone = converter::take_zone(values_, number ? value : 0, build_.width_bits);
  if (zone != 0) {
    // Kept so that check_zone_carried can name this line when a later address does not get its
    // zone.
    zone_line_ = ZoneLine{path, line, zone};
    return;
  }
  // An illegal zone also cancels an earlier Zone line, which later addresses must not be compared
  // with any more.
  zone_line_.reset();
  findings_.report(FindingCode::kIllegalZone, path, line,
                   std::string(number ? "zone 0" : "no zone number") +
                       " is illegal: the converter warns, and the next address without a zone gets "
                       "zone 0");
}

void ConfigCheck::check_boss(const std::string& path, long line, const char* argument) {
  long long numbers[2] = {0, 0};
  // One number is enough, as only the net is used; a node is scanned but has no effect.
  if (converter::scan_wide_numbers(converter::skip_blanks(argument), "/", numbers) < 1) {
    findings_.report(FindingCode::kBossWithoutNet, path, line,
                     "no net to read (net/node): the line changes nothing");
    return;
  }
  check_fits(path, line, numbers[0]);
  // Has to come before report_boss_zone, which quotes the private net as it stands after this
  // line.
  const bool changed = converter::take_boss_net(values_, numbers[0], build_.width_bits);
  // A zone in front explains the line better than a net of 0 would, so at most one of the two is
  // reported.
  if (report_boss_zone(path, line, argument, changed)) return;
  if (!changed) {
    findings_.report(FindingCode::kBossNetZero, path, line, "net 0: the line changes nothing");
  }
}

bool ConfigCheck::report_boss_zone(const std::string& path, long line, const char* argument,
                                   bool changed) {
  // A zone in front, "2:2480/47": the net and node meant stand behind the
  // colon.
  const char* text = converter::skip_blanks(argument);
  // Scans with a second pointer, because `text` is needed unchanged to quote the word. For
  // "2:2480/47" it stops at the colon, the converter having read 2 as the net; the numbers behind
  // are 2480 and 47, and the advice becomes 'Boss 2480/47'. Without a colon right after the number
  // this is an ordinary line and the result is false.
  const char* after_zone = text;
  long long zone = 0;
  if (!converter::scan_wide_decimal(&after_zone, &zone) || *after_zone != ':') return false;
  long long meant[2] = {0, 0};
  // No net behind the colon ("2:"): the zone alone was written.
  const int meant_numbers = converter::scan_wide_numbers(after_zone + 1, "/", meant);
  findings_.report(FindingCode::kBossWithZone, path, line,
                   quoted(first_word(text)) + " is read as net " +
                       std::to_string(converter::keep_low_bits(zone, build_.width_bits)) +
                       ", the zone: Boss takes net/node, without a zone, so " +
                       (changed ? "the private net becomes " + std::to_string(values_.private_net)
                                : std::string("the line changes nothing")) +
                       (meant_numbers == 0
                            ? std::string("; write the boss's net/node alone")
                            : "; write 'Boss " + std::to_string(meant[0]) +
                                  (meant_numbers > 1 ? "/" + std::to_string(meant[1]) : "") + "'"));
  return true;
}

void ConfigCheck::check_address(const std::string& path, long line, converter::Keyword keyword,
                                const char* argument) {
  const char* text = converter::skip_blanks(argument);
  const converter::AddressScan scan = converter::scan_address(text);
  // The fit is checked on the scanned numbers, before take_address narrows them. The zone is
  // checked only where the line has one.
  if (scan.form == converter::AddressForm::kFull) check_fits(path, line, scan.zone);
  if (scan.form != converter::AddressForm::kNone) {
    check_fits(path, line, scan.net);
    check_fits(path, line, scan.node);
    check_fits(path, line, scan.point);
  }
  const converter::AddressLine taken = converter::take_address(values_, scan, build_.width_bits);
  switch (taken.outcome) {
    case converter::AddressOutcome::kNotAnAddress:
      // "Point 5" is a frequent slip: only the point number was given. The finding shows the form
      // with that number in its place, "zone:net/node.5".
      if (keyword == converter::Keyword::kPoint && is_bare_number(text)) {
        const std::string number = first_word(text);
        findings_.report(FindingCode::kPointNumberAlone, path, line,
                         quoted(number) +
                             " is a point number alone: a Point line takes the whole address, "
                             "zone:net/node." +
                             number +
                             ", the boss's address and the point number; line passed "
                             "over");
        return;
      }
      findings_.report(
          FindingCode::kNotAnAddress, path, line,
          quoted(first_word(text)) +
              " is an address in neither form (zone:net/node.point or net/node.point); "
              "line passed over");
      return;
    case converter::AddressOutcome::kTableFull:
      // The table stays full to the end of the run.
      findings_.report(FindingCode::kAddressTableFull, path, line, table_full_);
      return;
    case converter::AddressOutcome::kTaken: break;
  }
  // Only a finding: the address has been taken all the same and is entered in the table below.
  if (taken.zone == 0) {
    findings_.report(FindingCode::kAddressZoneZero, path, line,
                     "address 0:" + std::to_string(taken.net) + "/" + std::to_string(taken.node) +
                         "." + std::to_string(taken.point) +
                         " has zone 0: the list of addresses ends before it");
  }
  // Entry 0 is the primary address. It is kept apart as well, since check_record later overwrites
  // that entry of the table with the moved address but still quotes the one written.
  if (taken.entry == 0) {
    primary_ = converter::PrimaryAddress{taken.zone, taken.net, taken.node, taken.point};
  }
  // Each number is in the build's width already.
  address_table_[static_cast<std::size_t>(taken.entry)] = {
      static_cast<std::int32_t>(taken.zone), static_cast<std::int32_t>(taken.net),
      static_cast<std::int32_t>(taken.node), static_cast<std::int32_t>(taken.point)};
  // Runs for each address taken, also without a finding, because a full address has to clear the
  // remembered Zone line.
  check_zone_carried(path, line, keyword, scan, taken);
  check_further_address(path, line, taken, scan.rest);
}

void ConfigCheck::check_further_address(const std::string& path, long line,
                                        const converter::AddressLine& taken, const char* rest) {
  // A domain may follow the address ("2:280/1@fidonet"); the next address,
  // blanks or commas.
  const char* at = rest;
  // For "2:280/1@fidonet, 2:280/2" this moves to the comma, the loop after it skips the comma and
  // blank, and "2:280/2" is scanned as a further address.
  if (*at == '@') {
    while (*at != '\0' && !converter::is_blank(*at) && *at != ',') ++at;
  }
  const char* const after = at;
  while (converter::is_blank(*at) || *at == ',') ++at;
  // Without a separator the text is glued to the first address and is not taken for a second one.
  // Words behind the address that do not scan as an address are left alone too.
  if (at == after || converter::scan_address(at).form == converter::AddressForm::kNone) return;
  findings_.report(FindingCode::kFurtherAddress, path, line,
                   "only the first address, " + address_text(taken) +
                       ", is read: an address line takes one address, and the rest, " +
                       quoted(std::string(without_trailing_white_space(at))) +
                       ", is ignored; write each further address on a line of its own");
}

void ConfigCheck::check_zone_carried(const std::string& path, long line, converter::Keyword keyword,
                                     const converter::AddressScan& scan,
                                     const converter::AddressLine& taken) {
  if (scan.form == converter::AddressForm::kFull) {
    // An address with its own zone ends the comparison: addresses after it are no longer measured
    // against that Zone line.
    zone_line_.reset();
    return;
  }
  // The first address without a zone after the Zone line takes its zone.
  if (!zone_line_ || taken.zone == zone_line_->zone) return;
  // Take "Address 1:100/1", "Zone 2", "Address 250/1" and "Address 250/2". The third line gets
  // zone 2 and has returned above; the fourth gets the primary's zone 1, and the finding advises
  // 'Address 2:250/2'. Had the primary been in zone 2 too, the result would be as meant and
  // nothing is reported.
  const std::string zone = std::to_string(zone_line_->zone);
  findings_.report(FindingCode::kZoneNotCarried, path, line,
                   "address " + address_text(taken) + " gets zone " + std::to_string(taken.zone) +
                       ", the primary address's, not zone " + zone + " of the Zone line at " +
                       zone_line_->path + ":" + std::to_string(zone_line_->line) +
                       ", which counts for the next address without a zone alone; write '" +
                       std::string(converter::keyword_text(keyword)) + " " + zone + ":" +
                       std::to_string(scan.net) + "/" + std::to_string(scan.node) +
                       (scan.point != 0 ? "." + std::to_string(scan.point) : "") + "'");
}

void ConfigCheck::check_directory(const std::string& path, long line, converter::Keyword keyword,
                                  converter::KeywordArgument argument) {
  const char* text = converter::skip_blanks(argument.text);
  const std::string field = directory_field(keyword);
  // Cleared before the line is judged, so that the last line wins even when it fails: a good
  // directory from an earlier line is gone once a later one names none. Path and line stay set,
  // which lets check_record tell a failed line from an absent one.
  DirectorySetting& setting = directories_[directory_index(keyword)];
  setting.path = path;
  setting.line = line;
  setting.present = false;
  setting.stored.reset();
  if (*text == '\0') {
    findings_.report(FindingCode::kNoDirectoryGiven, path, line,
                     "no directory given: the " + field + " directory becomes none");
    return;
  }
  // Looked up exactly as the converter looks it up.
  const converter::DirectoryLookup& lookup = directory_lookups_.look_up(disk_, argument.from(text));
  const std::string& directory = lookup.directory;
  const platform::PathKind kind = lookup.kind;
  if (kind == platform::PathKind::kDirectory) {
    setting.present = true;
    // The form stored is kept beside the presence flag, because the length check for Mail.Sys and
    // the written records go by it and not by the text of the line.
    setting.stored = lookup.stored;
    return;
  }
  const FindingCode code = kind == platform::PathKind::kFile ? FindingCode::kDirectoryIsFile
                                                             : FindingCode::kDirectoryMissing;
  std::string why = "directory " + quoted(directory) +
                    (kind == platform::PathKind::kFile ? " is a file" : " does not exist") +
                    ": the converter warns and the " + field + " directory becomes none";
  // Only after the lookup has failed is a comment considered. A directory whose real name holds "
  // ;" is found above and never gets here.
  const std::string_view meant = before_comment(argument.from(text));
  if (!meant.empty()) {
    std::string meant_directory(meant);
    // Gives the shortened name the converter's treatment before the disk is asked. The comment is
    // blamed only if that directory exists; otherwise the finding keeps the code chosen above.
    converter::trim_drop_slash_and_capitalize(meant_directory);
    if (disk_.path_kind(meant_directory.c_str()) == platform::PathKind::kDirectory) {
      findings_.report(FindingCode::kCommentInArgument, path, line,
                       why + comment_is_read(keyword, meant));
      return;
    }
  }
  findings_.report(code, path, line, why);
}

void ConfigCheck::check_private_net(const std::string& path, long line, const char* argument) {
  long long value = 0;
  const char* text = converter::skip_blanks(argument);
  const bool number = converter::scan_wide_decimal(&text, &value);
  if (number) {
    check_fits(path, line, value);
    // A zone in front, "2:2480": the net meant stands behind the colon.
    if (*text == ':') check_private_net_zone(path, line, argument, value, text + 1);
  } else {
    findings_.report(FindingCode::kPrivateNetWithoutNumber, path, line,
                     "no number: the private net becomes 0");
  }
  // A line without a number takes 0 and so wipes a net set earlier, unlike a Boss line without
  // one, which changes nothing. The findings come first, and the value is taken in either case.
  converter::take_private_net(values_, number ? value : 0, build_.width_bits);
}

void ConfigCheck::check_private_net_zone(const std::string& path, long line, const char* argument,
                                         long long read, const char* after_colon) {
  // For "2:2480" `read` is 2 and `meant` becomes 2480, so the finding says the net becomes 2 and
  // advises 'PrivateNet 2480'.
  long long meant = 0;
  // No net behind the colon ("2:"): the zone alone was written.
  const bool net_written = converter::scan_wide_decimal(&after_colon, &meant);
  // Worked out here because values_ does not hold the new net yet: check_private_net takes it only
  // after this call.
  const std::string kept = std::to_string(converter::keep_low_bits(read, build_.width_bits));
  findings_.report(FindingCode::kPrivateNetWithZone, path, line,
                   quoted(first_word(converter::skip_blanks(argument))) + " is read as " + kept +
                       ", the number before the colon, and the private net becomes " + kept +
                       (net_written ? "; write 'PrivateNet " + std::to_string(meant) + "'"
                                    : std::string("; write the net alone")));
}

// Judges the run as a whole, once its lines have been taken. Findings on what is absent carry only
// the given path, as there is no line to point to.
void ConfigCheck::check_record(const std::string& path) {
  // A run that stopped never comes to its record.
  if (run_stopped_) return;
  if (!primary_) {
    findings_.report(FindingCode::kNoAddressLine, path,
                     "no address line: the primary address stays 1:-1/-1.0");
  }
  const converter::PrimaryAddress primary = primary_.value_or(converter::PrimaryAddress{});
  // For a point, the private net takes the place of the net. The tests below go by the moved
  // address, while the findings quote the address as it was written.
  const converter::PrimaryAddress moved =
      converter::move_point_onto_private_net(primary, values_.private_net);
  const converter::SessionTexts texts{.system_name = system_name_,
                                      .sysop_name = sysop_name_,
                                      .hold_path = directories_[0].present,
                                      .netfile_path = directories_[1].present,
                                      .netmail_path = directories_[2].present};
  if (converter::is_session_complete(moved, texts)) {
    // The table then starts with the moved address, which is what records_written builds the
    // records from.
    address_table_[0] = {
        static_cast<std::int32_t>(moved.zone), static_cast<std::int32_t>(moved.net),
        static_cast<std::int32_t>(moved.node), static_cast<std::int32_t>(moved.point)};
    // A complete session is still not enough: a directory too long for Mail.Sys leaves the flag
    // false, and records_written gives nothing.
    records_written_ = check_mail_system_paths();
    return;
  }

  // Reached only with an incomplete record. The causes are tested one by one without returning, so
  // a single check names all that apply.
  if (moved.zone == 0) {
    findings_.report(FindingCode::kPrimaryZoneZero, path,
                     "the primary address " + address_text(primary) + " has zone 0");
  }
  if (moved.net == 0) {
    // For a point, a net of 0 comes from the private net that was never given, not from the
    // address: 2:250/1.5 has net 250 but moves to net 0. The advice therefore differs from that
    // for an address written with net 0.
    if (primary.point != 0) {
      findings_.report(FindingCode::kPointWithoutNet, path,
                       "the primary address " + address_text(primary) +
                           " is a point and no PrivateNet or Boss line gives its net");
    } else {
      findings_.report(FindingCode::kPrimaryNetZero, path,
                       "the primary address " + address_text(primary) + " has net 0");
    }
  }
  if (!system_name_) findings_.report(FindingCode::kNoSystemLine, path, "no System line");
  if (!sysop_name_) findings_.report(FindingCode::kNoSysopLine, path, "no Sysop line");
  for (const converter::Keyword keyword : kDirectoryKeywords) {
    const DirectorySetting& setting = directories_[directory_index(keyword)];
    if (setting.present) continue;
    const std::string field = directory_field(keyword);
    // Lines count from 1, so 0 means that no line for this directory was read. Otherwise the last
    // line read is at fault, and its file and number are named, which may lie in an included file.
    if (setting.line == 0) {
      findings_.report(FindingCode::kNoDirectoryLine, path,
                       "no " + field + " line: the " + field + " directory is none");
    } else {
      findings_.report(FindingCode::kNoExistingDirectory, path,
                       "the " + field + " directory is none: its last line (" + setting.path + ":" +
                           std::to_string(setting.line) + ") names no existing directory");
    }
  }
  findings_.report(FindingCode::kRecordIncomplete, path,
                   std::string("the record is incomplete: the converter stops with \"") +
                       converter::kIncompleteRecordMessage + "\"");
}

// Mail.Sys holds a directory of 79 characters at most; the converter
// refuses a longer one before it writes either file.
bool ConfigCheck::check_mail_system_paths() {
  const DirectorySetting& netmail = directories_[directory_index(converter::Keyword::kNetMail)];
  const DirectorySetting& netfile = directories_[directory_index(converter::Keyword::kNetFile)];
  const std::optional<std::string> problem =
      converter::mail_system_path_problem(netmail.stored, netfile.stored);
  if (!problem) return true;
  // mail_system_path_problem tells that a path is too long but not which. NetMail is tested first,
  // so it is the one named when both are too long, and otherwise NetFile is left. Exactly the
  // limit still fits. The hold directory is not part of this check.
  const bool netmail_too_long =
      netmail.stored && netmail.stored->size() > converter::kMailSystemPathLimit;
  const DirectorySetting& too_long = netmail_too_long ? netmail : netfile;
  const converter::Keyword keyword =
      netmail_too_long ? converter::Keyword::kNetMail : converter::Keyword::kNetFile;
  // Reads too_long.stored without a test, relying on a problem being reported only for a path that
  // is stored.
  findings_.report(FindingCode::kDirectoryTooLongForMailSys, too_long.path, too_long.line,
                   "the " + directory_field(keyword) + " directory is " +
                       std::to_string(too_long.stored->size()) +
                       " characters long, more than the " +
                       std::to_string(converter::kMailSystemPathLimit) +
                       " Mail.Sys holds: the converter stops with \"" + *problem + "\"");
  return false;
}

std::optional<ConfigCheck::RecordsWritten> ConfigCheck::records_written() const {
  // Set by check_record, so there are no records before it has run, after a stopped run, or when
  // the record was incomplete or a path too long.
  if (!records_written_) return std::nullopt;
  const auto text = [&](converter::Keyword keyword) {
    // A directory without a stored form becomes an empty text, which the flags below read as
    // absent.
    return directories_[directory_index(keyword)].stored.value_or("");
  };
  RecordsWritten records;
  records.hold_path = text(converter::Keyword::kHold);
  records.netfile_path = text(converter::Keyword::kNetFile);
  records.netmail_path = text(converter::Keyword::kNetMail);
  // The control fields come first because the mail fields are built from them. The directory flags
  // are taken from the texts just filled in, so flags and texts cannot disagree within one record.
  records.control = converter::control_record_fields(address_table_,
                                                     {.netmail_path = !records.netmail_path.empty(),
                                                      .netfile_path = !records.netfile_path.empty(),
                                                      .hold_path = !records.hold_path.empty(),
                                                      .system_name = system_name_,
                                                      .sysop_name = sysop_name_});
  records.mail =
      converter::mail_system_fields(records.control, records.netmail_path, records.netfile_path);
  return records;
}

}  // namespace cvtool
