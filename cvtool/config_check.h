// Checks configuration files as one run of the converter reads them: the
// files in the order given (Corvane.Evt before Corvane.Cfg), each Include
// followed where the converter follows it, the reader's values carried from
// line to line. Every line that the converter passes over, or takes
// differently from what its author most likely meant, becomes a finding.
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
  ConfigCheck(platform::Disk& disk, char** environment, converter::ConfigBuild build,
              Findings& findings);

  // Checks `path`, opened as given. False when it cannot be read at all.
  bool check_file(const std::string& path);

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
  // The number as this build stores it; a finding when that changes it.
  long long stored(const std::string& path, long line, long long value);

  platform::Disk& disk_;
  converter::ConfigBuild build_;
  Findings& findings_;
  std::optional<std::string> home_;
  // The reader's values, in the build's width.
  long long default_zone_ = 1;
  long long primary_zone_ = 0;
  int address_count_ = 0;
  int includes_read_ = 0;
  std::vector<std::string> reading_;  // the files open at the moment, outermost first
};

}  // namespace cvtool
