// Checks configuration files as one run of the converter reads them: the
// files in the order given (Corvane.Evt before Corvane.Cfg), each Include
// followed where the converter follows it, the reader's values carried from
// line to line. Every line that the converter takes differently from what
// its author most likely meant becomes a finding, and so does each thing the
// finished record lacks for the converter's own test of it. Of the lines it
// passes over, by default only those that look like a mistyped keyword:
// most lines of a mailer configuration are meant for the mailer itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config_grammar.h"
#include "disk.h"
#include "findings.h"
#include "text_chunks.h"

namespace cvtool {

class ConfigCheck {
 public:
  // `environment` (null-terminated) gives CORVANE, looked up as `build` does.
  // `every_passed_line` names each line passed over, not only the mistyped.
  ConfigCheck(platform::Disk& disk, char** environment, converter::ConfigBuild build,
              Findings& findings, bool every_passed_line = false);

  // Checks `path`, opened as given. False when it cannot be read at all.
  bool check_file(const std::string& path);

  // After the last file: the converter's test of the finished record. Each
  // thing it lacks is a finding on `path`, and then the converter's stop;
  // a record that keeps the address 1:-1/-1.0 passes, but is named too.
  void check_record(const std::string& path);

 private:
  void check_included(const std::string& path, int depth);
  void check_chunks(const std::string& path, const std::vector<TextChunk>& chunks, int depth);
  void check_line(const std::string& path, const TextChunk& chunk, int depth);
  void check_keyword(const std::string& path, long line, int row, const char* argument, int depth);
  void check_zone(const std::string& path, long line, const char* argument);
  void check_boss(const std::string& path, long line, const char* argument);
  void check_address(const std::string& path, long line, const char* argument);
  void check_directory(const std::string& path, long line, int row, const char* argument);
  void check_include(const std::string& path, long line, const char* argument, int depth);
  void check_private_net(const std::string& path, long line, const char* argument);
  void check_passed_over(const std::string& path, long line, const std::string& text);
  // The number as this build stores it; a finding when that changes it.
  long long stored(const std::string& path, long line, long long value);

  platform::Disk& disk_;
  converter::ConfigBuild build_;
  Findings& findings_;
  bool every_passed_line_;
  std::optional<std::string> home_;
  // The reader's values, in the build's width.
  long long default_zone_ = 1;
  long long primary_zone_ = 0;
  int address_count_ = 0;
  long long private_net_ = 0;
  // The record's primary address, once an address is read.
  std::optional<converter::PrimaryAddress> primary_;
  bool system_name_ = false;
  bool sysop_name_ = false;
  // Hold, NetFile and NetMail: the line that set each last ("file:line"),
  // and whether it named an existing directory.
  struct DirectorySetting {
    std::string line;
    bool present = false;
  };
  DirectorySetting directories_[3];
  int includes_read_ = 0;
  std::vector<std::string> reading_;  // the files open at the moment, outermost first
};

}  // namespace cvtool
