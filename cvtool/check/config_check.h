// Checks configuration files as one run of the converter reads them: the
// files in the order given (Corvane.Evt before Corvane.Cfg), read by the
// converter's own reading (config_file_reading.h), which opens, follows,
// passes over and stops exactly as in the converter, line by line; the check
// watches it through its observer and takes its keyword lines, into the
// run's values through the converter's own config_values.h, in the width of
// the build checked. Every line that the converter takes differently from what
// its author most likely meant becomes a finding, and so does each thing the
// finished record lacks for the converter's own test of it. Of the lines it
// passes over, by default only those that look like a mistyped keyword:
// most lines of a mailer configuration are meant for the mailer itself.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "converter/config_file_reading.h"
#include "converter/config_grammar.h"
#include "converter/config_values.h"
#include "converter/directory_lookups.h"
#include "converter/keyword_match.h"
#include "converter/record_fields.h"
#include "converter/text_operations.h"
#include "cvtool/check/findings.h"
#include "platform/disk.h"

namespace cvtool {

class ConfigCheck : private converter::ConfigReadObserver, private converter::KeywordLineTaker {
 public:
  // `environment` (null-terminated) gives CORVANE, looked up as `build` does.
  // `every_passed_line` names each line passed over, not only the mistyped.
  ConfigCheck(platform::Disk& disk, char** environment, build_variants::BuildVariant build,
              Findings& findings, bool every_passed_line = false);

  // Checks `path`, opened as given. False when it cannot be opened or read
  // to its end. Once the converter would have stopped (an Include it cannot
  // read), further files are still checked, but the record is not.
  bool check_file(const std::string& path);

  // After the last file: the converter's test of the finished record. Each
  // thing it lacks is a finding on `path`, and then the converter's stop;
  // a record that keeps the address 1:-1/-1.0 passes, but is named too.
  void check_record(const std::string& path);

  // What the converter would write at the end of the run, apart from any
  // layout: the fields of both records, and the Hold, NetFile and NetMail
  // texts it stores. Nothing unless check_record found that the converter
  // would write its files.
  struct RecordsWritten {
    converter::ControlRecordFields control;
    converter::MailSystemFields mail;
    std::string hold_path;
    std::string netfile_path;
    std::string netmail_path;
  };
  std::optional<RecordsWritten> records_written() const;

  // The folder the converter would take its files from: CORVANE's, ending
  // in a separator, or nothing for the current folder.
  const std::optional<std::string>& home() const { return home_; }

 private:
  // The reading's steps (converter::ConfigReadObserver).
  void file_started(const std::string& path) override;
  void file_ended() override;
  void line_read(const platform::TextReader::Line& piece,
                 std::optional<converter::Keyword> keyword) override;
  void include_passed_over(const char* name, const std::string& path,
                           converter::IncludePassedOver why) override;
  void run_stopped(const std::string& path, converter::ReadStop why) override;
  // Keyword lines other than Include (converter::KeywordLineTaker).
  void take_keyword_line(converter::Keyword keyword, converter::KeywordArgument argument) override;

  // The first piece of a line; `visible` of its characters come before its
  // first zero byte, where the line ends for the converter.
  void check_line(const std::string& path, long line, const platform::TextReader::Line& piece,
                  std::size_t visible, std::optional<converter::Keyword> keyword);
  // The rest of a line longer than the read limit.
  void check_continued(const std::string& path, long line, const platform::TextReader::Line& piece,
                       std::size_t visible, std::optional<converter::Keyword> keyword);
  // A piece that starts with `keyword`: a letter right after the
  // keyword makes a longer word ("Systems"); a number there is the argument
  // as meant ("Aka2:250/1"). The keyword itself comes to take_keyword_line,
  // or is followed as an Include.
  void check_keyword_line(const std::string& path, long line,
                          const platform::TextReader::Line& piece, converter::Keyword keyword,
                          std::size_t visible) {
    const std::size_t column = converter::keyword_length(keyword);
    if (column < visible && converter::is_letter(piece.text[column])) {
      report_longer_word(path, line, std::string_view(piece.text, visible), keyword);
    }
  }
  // A line passed over that starts with no letter: blank, or with a blank.
  void check_unlettered_line(const std::string& path, long line, std::string_view shown);
  void check_keyword(const std::string& path, long line, converter::Keyword keyword,
                     converter::KeywordArgument argument);
  void check_zone(const std::string& path, long line, const char* argument);
  void check_boss(const std::string& path, long line, const char* argument);
  // A Boss argument with a zone in front of its net, which `changed` the
  // private net or not; whether it was one.
  bool report_boss_zone(const std::string& path, long line, const char* argument, bool changed);
  void check_address(const std::string& path, long line, converter::Keyword keyword,
                     const char* argument);
  // An address taken from a line that holds a further one after it.
  void check_further_address(const std::string& path, long line,
                             const converter::AddressLine& taken, const char* rest);
  // An address without a zone, after one that took the zone of a Zone line.
  void check_zone_carried(const std::string& path, long line, converter::Keyword keyword,
                          const converter::AddressScan& scan, const converter::AddressLine& taken);
  // An Include whose file is not there, `name` as written, `included` as
  // looked for.
  void report_missing_include(const std::string& path, long line, const char* name,
                              const std::string& included);
  void check_directory(const std::string& path, long line, converter::Keyword keyword,
                       converter::KeywordArgument argument);
  void check_private_net(const std::string& path, long line, const char* argument);
  // A PrivateNet argument `read` as the number in front of a colon.
  void check_private_net_zone(const std::string& path, long line, const char* argument,
                              long long read, const char* after_colon);
  // `text` starts with `letters` ASCII letters, its first word.
  void check_passed_over(const std::string& path, long line, std::string_view text,
                         std::size_t letters);
  // The findings of check_line and check_passed_over.
  void report_blank_before_keyword(const std::string& path, long line,
                                   std::string_view keyword_line);
  void report_passed_over(const std::string& path, long line, std::string_view text,
                          std::optional<converter::Keyword> meant);
  void report_continued(const std::string& path, long line);
  void report_zero_byte(const std::string& path, long line, const platform::TextReader::Line& piece,
                        std::size_t visible);
  void report_longer_word(const std::string& path, long line, std::string_view text,
                          converter::Keyword keyword);
  // After a complete record: false, after a finding, when a directory is
  // too long for Mail.Sys.
  bool check_mail_system_paths();
  // A finding when this build stores `value` as another number.
  void check_fits(const std::string& path, long line, long long value);

  platform::Disk& disk_;
  build_variants::BuildVariant build_;
  Findings& findings_;
  // The why of every address line after the table is full.
  const std::string table_full_;
  bool every_passed_line_;
  std::optional<std::string> home_;
  // The run's values, taken line by line as the converter's reader takes them.
  converter::ConfigValues values_;
  // The last Zone line with a zone other than 0, while no address with a
  // zone of its own has come after it: a Zone line counts for the next
  // address without a zone alone, and the one after that may have been
  // meant to take it too.
  struct ZoneLine {
    std::string path;
    long line = 0;
    long long zone = 0;
  };
  std::optional<ZoneLine> zone_line_;
  // The record's primary address, once an address is read.
  std::optional<converter::PrimaryAddress> primary_;
  // The address table as the converter fills it; the primary address moves
  // onto the private net in check_record.
  std::array<converter::StoredAddress, converter::kAddressTableSize> address_table_{
      {{1, -1, -1, 0}}};
  bool system_name_ = false;
  bool sysop_name_ = false;
  // Hold, NetFile and NetMail: the line that set each last (line 0: none),
  // and whether it named an existing directory, with the text stored then.
  struct DirectorySetting {
    std::string path;
    long line = 0;
    bool present = false;
    std::optional<std::string> stored;
  };
  DirectorySetting directories_[3];
  // What the directory arguments came to, remembered as the converter does.
  converter::DirectoryLookups directory_lookups_;
  int includes_read_ = 0;  // the reading's count, kept for it across files
  // The files open at the moment, outermost first, and where each stands.
  struct OpenFile {
    std::string path;
    long line = 0;              // of the piece read last
    bool at_line_start = true;  // the next piece starts a line
  };
  std::vector<OpenFile> reading_;
  bool top_file_read_ = false;       // check_file's file was opened
  bool run_stopped_ = false;         // the converter would have stopped
  bool stopped_in_include_ = false;  // ... at an Include, not at check_file's own file
  bool records_written_ = false;     // check_record found that the converter writes its files
};

}  // namespace cvtool
