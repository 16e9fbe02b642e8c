// The one table of what cvtool check can find: each kind of finding with its
// stable code ("CV104"), its severity, a title and a help text. The codes
// stand in ranges by what they are about: 100-169 configuration lines,
// 170-199 the configuration's record as a whole, 200-269 language source
// lines, 300-379 translations against their reference, 400-419 the comments
// of cvtool's own in any of these files.
#pragma once

#include <span>
#include <string_view>

namespace cvtool {

// In rising order, so that "at least a warning" compares.
enum class Severity {
  kNote,     // for information
  kWarning,  // taken, but likely not as meant
  kError,    // the converter or compiler stops or fails, or writes what cannot be meant
};

enum class FindingCode {
  // Configuration lines.
  kIncludeReadAgain,
  kIncludeTooDeep,
  kTooManyIncludes,
  kIncludeMissing,
  kIncludeFolder,
  kIncludeStopsRun,
  kConfigLineTooLong,
  kConfigZeroByte,
  kKeywordInLongerWord,
  kBlankBeforeKeyword,
  kMistypedKeyword,
  kLinePassedOver,
  kEmptyText,
  kNumberDoesNotFit,
  kIllegalZone,
  kBossWithoutNet,
  kBossNetZero,
  kNotAnAddress,
  kAddressTableFull,
  kAddressZoneZero,
  kNoDirectoryGiven,
  kDirectoryMissing,
  kDirectoryIsFile,
  kPrivateNetWithoutNumber,
  kBossWithZone,
  kPrivateNetWithZone,
  kIncludeFromDriveOrRoot,
  kFurtherAddress,
  kZoneNotCarried,
  kPointNumberAlone,
  kCommentInArgument,
  kByteOrderMarkBeforeKeyword,
  // The configuration's record.
  kNoAddressLine,
  kPrimaryZoneZero,
  kPointWithoutNet,
  kPrimaryNetZero,
  kNoSystemLine,
  kNoSysopLine,
  kNoDirectoryLine,
  kNoExistingDirectory,
  kRecordIncomplete,
  kDirectoryTooLongForMailSys,
  // The records beside the configuration.
  kRecordOutOfDate,
  kRecordOfOtherLayout,
  kRecordOfNeitherLayout,
  // Language source lines.
  kSourceLineTooLong,
  kEmptyMessage,
  kNotAHeader,
  kCountDoesNotFit,
  kHeaderDeclaresNone,
  kTooManyDeclared,
  kWideEscape,
  kZeroByteInMessage,
  kTooManyMessages,
  kMessagesTooLarge,
  kSourceRejected,
  kCountMismatch,
  kNoKindAfterPrefix,
  kBlankBeforeLineKind,
  kLowerCaseLineKind,
  kPrefixNamesBoth,
  kPrefixNamesNeither,
  kAnsiBlankMissing,
  kAnsiTextAfterBlank,
  kAnsiCodeMissing,
  kAnsiTextCut,
  kProductCodeDoesNotFit,
  kProductCodeOutside,
  kSemicolonInProduct,
  kProductRenamed,
  kRemapWithoutNumber,
  kRemapOneNumber,
  kRemapNumberTooWide,
  kOneBuildMessage,
  kUnknownEscape,
  kBackslashAtTextEnd,
  kSemicolonCutsText,
  // Translations against their reference.
  kDirectivesDiffer,
  kLineEndDiffers,
  kMessageMissing,
  kMessageExtra,
  kMessageCountDiffers,
  kMessagesUncertain,
  kControlsDiffer,
  kDirectiveForm,
  kUntranslatedMessage,
  // Comments of cvtool's own.
  kSilencingCommentFault,
  kCount
};

struct FindingCodeRule {
  FindingCode code;
  std::string_view id;  // "CV104"
  Severity severity;
  std::string_view title;  // one line
  std::string_view help;   // what it means and what to do, and an example line
};

// Every code once, in the order of FindingCode.
std::span<const FindingCodeRule> finding_code_rules();
const FindingCodeRule& finding_code_rule(FindingCode code);

// "error", "warning", "note".
std::string_view severity_name(Severity severity);

}  // namespace cvtool
