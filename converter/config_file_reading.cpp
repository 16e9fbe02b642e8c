#include "converter/config_file_reading.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "converter/config_grammar.h"
#include "converter/fatal_error.h"
#include "converter/text_operations.h"

namespace converter {

namespace {

struct FileCloser {
  platform::Disk& disk;
  void operator()(std::FILE* file) const { disk.close(file); }
};

[[noreturn]] void stop(ConfigFiles& files, const std::string& path, ReadStop why) {
  if (files.observer != nullptr) files.observer->run_stopped(path, why);
  fatal_error(files.out, unable_to_read_message(path));
}

void passed_over(ConfigFiles& files, const char* name, const std::string& path,
                 IncludePassedOver why) {
  if (files.observer != nullptr) files.observer->include_passed_over(name, path, why);
}

// Opens `path` for reading; nullptr when it is passed over (missing, or a
// folder, which DOS cannot open either), `why` telling which.
std::FILE* open_config_file(ConfigFiles& files, const std::string& path, IncludePassedOver* why) {
  if (files.disk.path_kind(path.c_str()) == platform::PathKind::kDirectory) {
    *why = IncludePassedOver::kFolder;
    return nullptr;
  }
  std::FILE* file = files.disk.open(path.c_str(), "r");
  if (file != nullptr) return file;
  // A file that is there but cannot be opened would leave its lines out
  // unnoticed: that ends the run.
  if (errno != ENOENT && errno != ENOTDIR) stop(files, path, ReadStop::kCannotOpen);
  *why = IncludePassedOver::kMissing;
  return nullptr;
}

// The lines of an open file, each keyword line taken; whether anybody
// watches is told once per file.
template <bool kObserved>
void read_lines(ConfigFiles& files, platform::TextReader& text, const std::string& path,
                int depth) {
  platform::TextReader::Line piece;
  for (;;) {
    const auto status = text.next_line(kReadLimit, &piece);
    if (status == platform::TextReader::Status::kEnd) break;
    if (status == platform::TextReader::Status::kError) stop(files, path, ReadStop::kCannotRead);
    // Most lines are told from their first bytes and passed over where they
    // lie; only a keyword's argument is copied out, to be read as a text.
    // Comments and short lines fail to match a keyword anyway: a comment
    // mark is no letter, and no keyword is shorter than 3 letters.
    const std::optional<Keyword> keyword = match_keyword(piece.text, piece.length);
    if constexpr (kObserved) files.observer->line_read(piece, keyword);
    if (!keyword) continue;
    // Copied to the line's end or its first zero byte, whichever comes first.
    char argument[kReadLimit + platform::TextReader::kCopySlack];
    const std::size_t length =
        platform::TextReader::copy_before_zero(piece, keyword_length(*keyword), argument);
    argument[length] = '\0';
    if (*keyword == Keyword::kInclude) {
      follow_include(files, argument, depth);
    } else {
      files.taker.take_keyword_line(*keyword, KeywordArgument{argument, length});
    }
  }
}

void read_open_file(ConfigFiles& files, std::FILE* file, const std::string& path, int depth) {
  // Closed however the reading ends, a fatal error of a nested file included.
  const std::unique_ptr<std::FILE, FileCloser> open_file(file, FileCloser{files.disk});
  // Kept off the stack: each Include level holds one reader.
  auto text = std::make_unique<platform::TextReader>(files.disk, file);
  ConfigReadObserver* const observer = files.observer;
  if (observer == nullptr) {
    read_lines<false>(files, *text, path, depth);
    return;
  }
  observer->file_started(path);
  read_lines<true>(files, *text, path, depth);
  observer->file_ended();
}

}  // namespace

void read_config_path(ConfigFiles& files, const std::string& path, int depth) {
  IncludePassedOver why{};
  std::FILE* file = open_config_file(files, path, &why);
  if (file != nullptr) read_open_file(files, file, path, depth);
}

void follow_include(ConfigFiles& files, const char* argument, int depth) {
  const char* name = skip_blanks(argument);
  switch (decide_include(depth, files.includes_read)) {
    case IncludeDecision::kTooDeep:
      passed_over(files, name, {}, IncludePassedOver::kTooDeep);
      return;
    case IncludeDecision::kTooMany:
      passed_over(files, name, {}, IncludePassedOver::kTooMany);
      return;
    case IncludeDecision::kFollow: break;
  }
  ++files.includes_read;
  const std::string path = files.home.value_or("") + name;
  IncludePassedOver why{};
  std::FILE* file = open_config_file(files, path, &why);
  if (file == nullptr) {
    passed_over(files, name, path, why);
    return;
  }
  read_open_file(files, file, path, depth + 1);
}

}  // namespace converter
