/*
 * Keeps the fixed text and severity of each finding in one table and hands them out by code. A row
 * is found by using the numeric value of its FindingCode as the index, so the table has to follow
 * the enum exactly; a check at compile time refuses to build when it does not. The table is
 * constant and lives as long as the program, which is why callers get views and references into it
 * and no copies. Nothing here decides whether a finding applies to a line or prints one.
 */
#include "cvtool/check/finding_codes.h"

#include <iterator>

namespace cvtool {

namespace {

using C = FindingCode;
// Short names for the severities, as C is for the codes, so that the start of each row stays on
// one line. The help texts of these rows tell of a run that stops or fails, or of output that
// differs from what was written: CV113 is an error because another number takes the place of the
// one given.
constexpr Severity kError = Severity::kError;
// The middle severity. CV116 is an example: a Boss line with net 0 changes nothing, so the run
// goes on, though the line does not do what it seems to ask for.
constexpr Severity kWarning = Severity::kWarning;
// Two rows carry it, CV111 and CV360, and the help text of each says that the finding is named
// only with an option, --all or --untranslated. A row that changes to or from this severity should
// have its help text read again for such a sentence.
constexpr Severity kNote = Severity::kNote;

// Each help text says what the programs do with such a line and ends with
// an example of one.
constexpr FindingCodeRule kRules[] = {
    // Configuration lines.
    {C::kIncludeReadAgain, "CV100", kWarning, "Include of a file being read already",
     "The converter reads the file again at every Include level up to its nesting limit, so its "
     "lines count many times. Example, in Part.Cfg: Include Part.Cfg"},
    {C::kIncludeTooDeep, "CV101", kWarning, "Include nested too deep",
     "The converter passes over an Include nested deeper than its limit. Example: a chain of "
     "Include lines each naming the next file"},
    {C::kTooManyIncludes, "CV102", kWarning, "too many Include lines in one run",
     "The converter passes over every Include line after its limit for the run. Example: one "
     "Include line too many across all files"},
    {C::kIncludeMissing, "CV103", kWarning, "Include of a file that cannot be opened",
     "The converter passes over an Include it cannot open; the name is taken after the home "
     "folder, with any blanks at its end. Example: Include Paths.Cfg (no such file)"},
    {C::kIncludeFolder, "CV104", kWarning, "Include of a folder",
     "The converter passes over an Include that names a folder. Example: Include Outbound (a "
     "folder)"},
    {C::kIncludeStopsRun, "CV105", kError, "Include the converter stops at",
     "A file named by an Include that cannot be opened or read to its end stops the converter. "
     "Example: Include Locked.Cfg (a file that cannot be read)"},
    {C::kConfigLineTooLong, "CV106", kWarning, "configuration line longer than the converter reads",
     "The rest of a line longer than the converter reads at once is read as a line of its own. "
     "Example: a comment line of 300 characters"},
    {C::kConfigZeroByte, "CV107", kWarning, "zero byte in a configuration line",
     "The converter ends the line at a zero byte and passes over the rest. Example: Sysop "
     "Jo<00>Smith"},
    {C::kKeywordInLongerWord, "CV108", kWarning, "keyword read from the start of a longer word",
     "The converter takes a keyword at the start of a line whatever letters follow it, and the "
     "rest of the word as its argument. Example: Systems Node"},
    {C::kBlankBeforeKeyword, "CV109", kWarning, "blank before a keyword",
     "A keyword counts only in the first column; the line is passed over. Example: "
     "\" Address 2:250/1\""},
    {C::kMistypedKeyword, "CV110", kWarning, "mistyped keyword",
     "The first word is no keyword but one edit away from one; the line is passed over. Example: "
     "NetMial C:\\Mail"},
    {C::kLinePassedOver, "CV111", kNote, "line passed over",
     "The converter passes over a line that starts with no keyword, as it does with the lines "
     "meant for the mailer; named only with --all. Example: Baud 9600"},
    {C::kEmptyText, "CV112", kWarning, "empty System or Sysop text",
     "A System or Sysop line with no text still counts as present. Example: Sysop"},
    {C::kNumberDoesNotFit, "CV113", kError, "number that does not fit the build",
     "The build keeps only the low bits of a number too large for it, and writes another number. "
     "Example, in the 16-bit build: Address 2:70000/1"},
    {C::kIllegalZone, "CV114", kWarning, "zone 0 or no zone number",
     "The converter warns, and the next address without a zone gets zone 0. Example: Zone 0"},
    {C::kBossWithoutNet, "CV115", kWarning, "Boss line with no net",
     "A Boss line whose argument starts with no number changes nothing. Example: Boss none"},
    {C::kBossNetZero, "CV116", kWarning, "Boss line with net 0",
     "A Boss line with net 0 changes nothing. Example: Boss 0/1"},
    {C::kNotAnAddress, "CV117", kWarning, "address in neither form",
     "An address line must hold zone:net/node.point or net/node.point; the line is passed over. "
     "Example: Aka 2-250-1"},
    {C::kAddressTableFull, "CV118", kWarning, "address after the table is full",
     "The converter ignores every address line after its table is full. Example: one Aka line "
     "too many"},
    {C::kAddressZoneZero, "CV119", kError, "address with zone 0",
     "The list of addresses ends before an address with zone 0, so it and those after it are "
     "lost. Example: Aka 0:250/1"},
    {C::kNoDirectoryGiven, "CV120", kWarning, "directory line with no directory",
     "A Hold, NetFile or NetMail line with no argument makes that directory none. Example: Hold"},
    {C::kDirectoryMissing, "CV121", kWarning, "directory that does not exist",
     "The converter warns and the directory becomes none. Example: NetMail C:\\Mail\\NoSuchDir"},
    {C::kDirectoryIsFile, "CV122", kWarning, "directory that is a file",
     "The converter warns and the directory becomes none. Example: Hold C:\\Mail\\Hold.Txt"},
    {C::kPrivateNetWithoutNumber, "CV123", kWarning, "PrivateNet line with no number",
     "A PrivateNet line whose argument starts with no number sets the private net to 0. "
     "Example: PrivateNet none"},
    {C::kBossWithZone, "CV150", kWarning, "Boss argument with a zone",
     "Boss reads net/node with no zone, so the zone in front is read as the net, and a point's "
     "address moves onto that net; write the net and node alone. Example: Boss 2:250/100"},
    {C::kPrivateNetWithZone, "CV151", kWarning, "PrivateNet argument with a zone",
     "PrivateNet reads one number, which ends at the colon, so the zone in front is read as the "
     "private net; write the net alone. Example: PrivateNet 2:31000"},
    {C::kIncludeFromDriveOrRoot, "CV152", kWarning, "Include from a drive or the root",
     "With a home folder, the converter puts it in front of every Include name, even one with a "
     "drive or a root of its own, finds no such file and passes the line over; write the name "
     "relative to the home folder. Example: Include C:\\Fd\\Paths.Cfg with CORVANE=C:\\Fd"},
    {C::kFurtherAddress, "CV153", kWarning, "further address on an address line",
     "An Address, Aka or Point line takes its first address and ignores the rest of the line; "
     "write each address on a line of its own. Example: Aka 2:250/1,2:250/2"},
    {C::kZoneNotCarried, "CV154", kWarning, "address that misses a Zone line's zone",
     "A Zone line gives its zone to the next address without a zone alone; the ones after it "
     "get the primary address's zone again. Write the zone out. Example: Zone 3, then Aka "
     "100/5 and Aka 100/6"},
    {C::kPointNumberAlone, "CV155", kWarning, "Point line with the point number alone",
     "A Point line takes the whole address, zone:net/node.point, like an Aka line; a bare "
     "number is passed over. Example: Point 7"},
    {C::kCommentInArgument, "CV156", kWarning, "comment read as part of a name",
     "A ';' comment counts only in the first column; behind a directory or Include name it is "
     "read as part of the name, which then names nothing. Example: NetMail C:\\Mail ; netmail"},
    {C::kByteOrderMarkBeforeKeyword, "CV157", kWarning, "byte order mark before a keyword",
     "An editor that saves UTF-8 may put the three bytes of a byte order mark at the start of "
     "the file; the keyword behind them is not in the first column, and the line is passed "
     "over. Save the file without it. Example: a Corvane.Cfg saved as UTF-8 with BOM"},
    // The configuration's record.
    {C::kNoAddressLine, "CV170", kError, "no address line",
     "With no Address, Aka or Point line the primary address stays 1:-1/-1.0. Example: a "
     "configuration without an Address line"},
    {C::kPrimaryZoneZero, "CV171", kError, "primary address with zone 0",
     "The converter stops: the record lacks a zone. Example: Zone 0, then Address 250/1"},
    {C::kPointWithoutNet, "CV172", kError, "point without a private net",
     "A point's address moves onto the private net; with no PrivateNet or Boss line its net is "
     "0 and the converter stops. Example: Address 2:250/1.5 with no PrivateNet line"},
    {C::kPrimaryNetZero, "CV173", kError, "primary address with net 0",
     "The converter stops: the record lacks a net. Example: Address 2:0/1"},
    {C::kNoSystemLine, "CV174", kError, "no System line",
     "The converter stops: the record lacks the system's name. Example: a configuration without "
     "a System line"},
    {C::kNoSysopLine, "CV175", kError, "no Sysop line",
     "The converter stops: the record lacks the sysop's name. Example: a configuration without "
     "a Sysop line"},
    {C::kNoDirectoryLine, "CV176", kError, "no Hold, NetFile or NetMail line",
     "The converter stops: the record lacks that directory. Example: a configuration without a "
     "NetMail line"},
    {C::kNoExistingDirectory, "CV177", kError, "directory line that names no existing directory",
     "The last line that sets the directory names none that exists, so the converter stops. "
     "Example: NetFile C:\\Mail\\NoSuchDir as the last NetFile line"},
    {C::kRecordIncomplete, "CV178", kError, "record incomplete",
     "The converter stops with its message and writes nothing; the findings before it say what "
     "the record lacks. Example: a configuration without a Sysop line"},
    {C::kDirectoryTooLongForMailSys, "CV190", kError, "directory too long for Mail.Sys",
     "Mail.Sys holds a NetMail or NetFile directory of 79 characters at most; the converter stops "
     "before it writes either file. Example: NetMail C:\\Mailer\\ followed by a folder name of "
     "75 characters"},
    {C::kRecordOutOfDate, "CV191", kWarning, "Corvane.Prm or Mail.Sys out of date",
     "The file beside the configuration is not what the converter would write now, so the mailer "
     "runs with the configuration of an earlier run until the converter is run again; the "
     "differences are named as diff names them. Example: an Aka changed since the last run"},
    {C::kRecordOfOtherLayout, "CV192", kWarning, "Corvane.Prm or Mail.Sys of the other build",
     "The file has the size of the other build's layout: the mailer of the build checked cannot "
     "read it, or the check was meant for the other build (--16). Example: a 765-byte Corvane.Prm "
     "checked without --16"},
    {C::kRecordOfNeitherLayout, "CV193", kWarning, "Corvane.Prm or Mail.Sys that is no record",
     "The file fits neither layout, or cannot be read, so it is not compared; the converter would "
     "replace it. Example: a Mail.Sys of 12 bytes"},
    // Language source lines.
    {C::kSourceLineTooLong, "CV200", kWarning, "source line longer than the compiler reads",
     "The rest of a line longer than the compiler's room is read as a line of its own. Example: "
     "an L line of 300 characters"},
    {C::kEmptyMessage, "CV201", kWarning, "empty message text",
     "An L line with no text is neither the header nor a message, and is not counted. Example: L"},
    {C::kNotAHeader, "CV202", kWarning, "first L line with no message count",
     "The first L line must start with the count of messages; one that does not is ignored. "
     "Example: LWelcome"},
    {C::kCountDoesNotFit, "CV203", kError, "message count that does not fit the build",
     "The build keeps only the low bits of the count. Example, in the 16-bit build: L70000 "
     "messages follow"},
    {C::kHeaderDeclaresNone, "CV204", kWarning, "header that declares 0 messages",
     "The next L line is taken as a header again. Example: L0 messages follow"},
    {C::kTooManyDeclared, "CV205", kError, "header that declares more messages than held",
     "The compiler fails on a count above what it holds. Example: L100000 messages follow"},
    {C::kWideEscape, "CV206", kError, "numeric escape wider than a byte",
     "Only the low 8 bits of the number are kept, and every digit that follows belongs to it. "
     "Example: LBell\\x0741"},
    {C::kZeroByteInMessage, "CV207", kWarning, "zero byte in a message",
     "A zero byte, written or decoded, ends the message; the bytes after it are dropped. "
     "Example: LOne\\0Two"},
    {C::kTooManyMessages, "CV208", kError, "more messages than the compiler holds",
     "The compiler fails at the message one more than it holds. Example: a source with one "
     "message too many"},
    {C::kMessagesTooLarge, "CV209", kError, "messages larger than the compiler's memory",
     "The compiler fails once the texts need more bytes than it has. Example: a source with "
     "very many long messages"},
    {C::kSourceRejected, "CV210", kError, "source the compiler rejects",
     "A table overflows or a line stands out of its order, and the compiler rejects the source "
     "at that line. Example: P-1 Default after P0 Corvane"},
    {C::kCountMismatch, "CV211", kError, "declared count that differs from the messages read",
     "The compiler fails when the header's count is not the number of messages that follow. "
     "Example: L9 messages follow, then eight L lines"},
    {C::kNoKindAfterPrefix, "CV212", kWarning, "platform prefix with no line kind",
     "A line that has no line kind behind its platform prefix is ignored. Example: ?OS2Running"},
    {C::kBlankBeforeLineKind, "CV213", kWarning, "blank before a line kind",
     "A line kind counts only in the first column; the line is ignored. Example: \" LBye\""},
    {C::kLowerCaseLineKind, "CV214", kWarning, "line kind in lower case",
     "Only capitals are line kinds; the line is ignored. Example: lBye"},
    {C::kPrefixNamesBoth, "CV215", kWarning, "platform prefixes that name both builds",
     "Neither build takes a line whose prefixes name both. Example: ?OS2?DOSLBye"},
    {C::kPrefixNamesNeither, "CV216", kWarning, "platform prefix that names neither build",
     "Only OS2 and DOS, in capitals, name a build; the line is ignored. Example: ?os2LBye"},
    {C::kAnsiBlankMissing, "CV217", kWarning, "A line with no blank after its code",
     "An A line needs a blank in position 6, behind four code digits; the line is ignored. "
     "Example: A001B\\x1b[0m"},
    {C::kAnsiTextAfterBlank, "CV218", kWarning, "ANSI text that starts with a blank",
     "The ANSI text must start right after the one blank; the line is ignored. Example: "
     "\"A001B  \\x1b[0m\""},
    {C::kAnsiCodeMissing, "CV219", kWarning, "A line with no hexadecimal code",
     "An entry whose positions 2 to 5 hold no hexadecimal code gets code 0. Example: AG001 x"},
    {C::kAnsiTextCut, "CV220", kWarning, "ANSI text cut at a blank",
     "The ANSI text ends at the first blank; what follows is dropped (a blank is written \\b). "
     "Example: A0020 two words"},
    {C::kProductCodeDoesNotFit, "CV221", kError, "product code that does not fit the build",
     "The build keeps only the low bits of the product code, and files the name under another. "
     "Example, in the 16-bit build: P65537 Corvane"},
    {C::kProductCodeOutside, "CV222", kWarning, "product code outside -1 to 255",
     "A product line whose code is outside -1 to 255 is ignored. Example: P300 Corvane"},
    {C::kSemicolonInProduct, "CV223", kWarning, "semicolon in a product name",
     "A product name keeps everything to the end of the line: ';' starts no comment there. "
     "Example: P1 Pellmor ; the old one"},
    {C::kProductRenamed, "CV224", kWarning, "product named twice",
     "A later line for the same product code replaces the earlier name. Example: P1 Pellmor, "
     "then P1 Other"},
    {C::kRemapWithoutNumber, "CV225", kWarning, "remap line with no number",
     "A T or U line with no hexadecimal number makes an entry of two zeros. Example: T"},
    {C::kRemapOneNumber, "CV226", kWarning, "remap line with one number",
     "A T or U line with one hexadecimal number leaves the entry's first half zero. "
     "Example: T1b"},
    {C::kRemapNumberTooWide, "CV227", kError, "remap number wider than 16 bits",
     "Only the low 16 bits of the number are kept. Example: T1b 12d00"},
    {C::kOneBuildMessage, "CV228", kWarning, "message that one build alone reads",
     "A message behind a platform prefix with no counterpart in the other build numbers the "
     "messages after it differently in the two builds. Example: ?OS2LRunning under OS/2\\n "
     "with no ?DOS line"},
    {C::kUnknownEscape, "CV250", kWarning, "escape the decoder does not know",
     "The compiler drops the backslash of an escape it does not know and keeps the character "
     "after it, so the byte that was most likely meant is lost. Example: L\\1b[H for "
     "L\\x1b[H"},
    {C::kBackslashAtTextEnd, "CV251", kWarning, "backslash at the end of a text",
     "A backslash with nothing behind it on its line escapes nothing and is dropped. Example: "
     "LC:\\Mailer\\"},
    {C::kSemicolonCutsText, "CV252", kWarning, "';' that cuts a text short",
     "An unescaped ';' ends a message or ANSI text and makes the rest of the line a comment; "
     "where the text plainly goes on (inside a control sequence, between two words, before a "
     "line end the text then lacks) it was most likely meant as part of it, written \\;. "
     "Example: L\\x1b[1;33mWarning\\n"},
    // Translations against their reference.
    {C::kDirectivesDiffer, "CV300", kError, "printf directives that differ",
     "The mailer passes every language the same values: a message must read them with the "
     "reference's directives. Example: LCalling %d for the reference's LCalling %s"},
    {C::kLineEndDiffers, "CV301", kWarning, "line end that differs",
     "A message that ends with a line feed where the reference's does not, or the other way, "
     "breaks the screen layout. Example: LNo carrier for the reference's LNo carrier\\n"},
    {C::kMessageMissing, "CV302", kError, "message missing",
     "A message of the reference is left out, so every message after it stands one number too "
     "low. Example: a translation that skips one message"},
    {C::kMessageExtra, "CV303", kError, "message extra",
     "A message the reference has none like is added, so every message after it stands one "
     "number too high. Example: a translation with one message more"},
    {C::kMessageCountDiffers, "CV304", kError, "message count that differs",
     "The translation holds another number of messages than its reference. Example: L8 "
     "messages follow for the reference's L9"},
    {C::kMessagesUncertain, "CV330", kError, "messages lost or added among look-alikes",
     "Messages with the same directives, line end and control sequences, some lost or added "
     "among them: which ones cannot be told, and every message after them stands as many "
     "numbers off. Example: LNo carrier\\n lost after LRunning under OS/2\\n"},
    {C::kControlsDiffer, "CV331", kWarning, "control sequences that differ",
     "A message whose escape or control bytes differ from the reference's (an ESC lost, a "
     "colour changed) leaves the screen otherwise than meant. Example: L\\1b[1\\;33m for the "
     "reference's L\\x1b[1\\;33m"},
    {C::kDirectiveForm, "CV332", kWarning, "printf directive in another form",
     "A message reads the values the reference's does, of the same types, but shows one in "
     "another form (a width, a flag, %i for %d): printf takes it, the screen shows it "
     "otherwise. Example: LCalling %-12s for the reference's LCalling %s"},
    {C::kUntranslatedMessage, "CV360", kNote, "message not yet translated",
     "The message has the reference's text, and is most likely not yet translated; named only "
     "with --untranslated. Example: LNo carrier\\n in a German translation"},
    // Comments of cvtool's own.
    {C::kSilencingCommentFault, "CV400", kWarning, "silencing comment that silences nothing",
     "A comment '; cvtool: ignore' and codes silences those codes on the next line. A word "
     "after ignore that is no code, no code at all, or another word than ignore silences "
     "nothing, and the finding it was meant for is still reported. Example: ; cvtool: ignore "
     "CV14"},
};

// Tells whether the row at each index holds the code with that value, which is what the lookup by
// index relies on. It is constexpr so that the compiler can run it over the table; the table must
// therefore stay constexpr too. Only the code of each row is looked at: a repeated id, a wrong
// severity or a text put in the wrong row passes unnoticed and has to be caught by reading.
constexpr bool in_order() {
  // kCount stands last in the enum and no enumerator is given a value, so it equals the number of
  // codes before it. The loop cannot replace this test: with the last row left out, every
  // remaining row would still match its index. It also keeps out a row added behind the last code.
  if (std::size(kRules) != static_cast<std::size_t>(FindingCode::kCount)) return false;
  for (std::size_t i = 0; i < std::size(kRules); ++i) {
    // A scoped enum does not convert to a number by itself, hence the cast. As an example,
    // kIncludeTooDeep has the value 1 and its row stands at index 1. If its row were swapped with
    // that of kTooManyIncludes, index 1 would hold the value 2 and the check would fail there.
    if (static_cast<std::size_t>(kRules[i].code) != i) return false;
  }
  // Matching values at every index, together with the matching size, also mean that no code is
  // missing and none stands twice.
  return true;
}
// A new code needs an enumerator and a row at the same place in both lists, and kCount must stay
// last. Adding one in the middle moves the value of every code after it, so the numeric value is
// no lasting name for a finding; the id is. The two cannot be computed from each other, as the ids
// have gaps: CV123 stands at index 23 and CV150 right behind it at index 24.
static_assert(in_order(), "kRules holds every FindingCode once, in its order");

}  // namespace

// The span covers the table itself, so its rows come in the order of FindingCode, which as the
// table stands is also the rising order of the ids. It may be kept for as long as the program
// runs, and so may the titles and help texts, which are views of string literals. A caller that
// wants the rule for an id as text, such as "CV104", can look for it by going through these rows.
std::span<const FindingCodeRule> finding_code_rules() { return kRules; }

// Takes the code of a real finding. kCount is not one: its value is the number of rows, one past
// the last index, and no range test is made here. The reference stays valid for the whole run, so
// a caller may keep it or its address.
const FindingCodeRule& finding_code_rule(FindingCode code) {
  // One step with no search, correct only because the static_assert above ties each row's index to
  // its code. For kIncludeFolder, value 4, this is the fifth row, CV104.
  return kRules[static_cast<std::size_t>(code)];
}

// Gives the lower-case word for a severity. The view is of a string literal and stays valid after
// the call.
std::string_view severity_name(Severity severity) {
  // There is no default case, so that compilers which warn about an enumerator missing from a
  // switch can point here when a severity is added. With a default, the new one would silently get
  // its word.
  switch (severity) {
    case Severity::kNote: return "note";
    case Severity::kWarning: return "warning";
    case Severity::kError: return "error";
  }
  // Reached only by a value that is none of the three enumerators, for instance one cast from the
  // number 7. Such a value is named as the gravest severity. Without this line, control could run
  // off the end of a function that must return a value, which is undefined behaviour.
  return "error";
}

}  // namespace cvtool
