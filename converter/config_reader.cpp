#include "config_reader.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "number_scan.h"
#include "text_operations.h"
#include "text_reader.h"

namespace converter {

namespace {

struct KeywordRow {
  const char* keyword;
  std::size_t length;  // also the column where the argument starts
};

// Searched in this order; the row number is the Keyword value.
constexpr KeywordRow kKeywordTable[] = {
    {"Zone", 4},    {"System", 6},  {"Sysop", 5},   {"Boss", 4},
    {"Point", 5},   {"Aka", 3},     {"Address", 7}, {"Hold", 4},
    {"NetFile", 7}, {"NetMail", 7}, {"Include", 7}, {"PrivateNet", 10},
};

// For each letter A to Z, the rows whose keyword starts with it, one bit per
// row (bit 0 for row 1). Most lines set nothing, and their first letter rules
// out every row, or all but one or two, before a keyword is compared.
constexpr auto kRowsByInitial = [] {
  std::array<std::uint32_t, 26> rows{};
  for (std::size_t row = 0; row < std::size(kKeywordTable); ++row) {
    rows[static_cast<std::size_t>(kKeywordTable[row].keyword[0] - 'A')] |= 1u << row;
  }
  return rows;
}();

bool starts_with_ignoring_case(const char* line, const char* keyword, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (line[i] == '\0' || to_upper(line[i]) != to_upper(keyword[i])) return false;
  }
  return true;
}

void read_zone(ConfigReader& reader, const char* argument) {
  reader.values.default_zone = read_decimal(skip_blanks(argument));
  if (reader.values.default_zone == 0) std::fprintf(reader.out, "Illegal zone: %s\n", argument);
}

void read_boss(ConfigReader& reader, const char* argument) {
  // Net, then node; the node is not used. A line without a readable net
  // leaves private_net as it was.
  Integer numbers[2] = {0, 0};
  if (scan_numbers(skip_blanks(argument), "/", numbers) >= 1 && numbers[0] != 0) {
    reader.values.private_net = numbers[0];
  }
}

// Point, Aka and Address lines: zone:net/node[.point], or net/node[.point]
// in the zone that default_zone names.
void read_address(ConfigReader& reader, const char* argument) {
  const char* text = skip_blanks(argument);
  Integer numbers[4] = {0, 0, 0, 0};
  Address address;
  if (scan_numbers(text, ":/.", numbers) >= 3) {
    address = Address{numbers[0], numbers[1], numbers[2], numbers[3]};
  } else {
    Integer short_form[3] = {0, 0, 0};
    if (scan_numbers(text, "/.", short_form) < 2) return;
    address = Address{reader.values.default_zone, short_form[0], short_form[1], short_form[2]};
  }
  ReaderValues& values = reader.values;
  if (values.address_count >= kAddressTableSize) {
    std::fprintf(reader.out, "Too many addresses, ignored: %s\n", argument);
    return;
  }
  reader.record.address_table[values.address_count] = address;
  values.default_zone = reader.record.address_table[0].zone;
  ++values.address_count;
}

// Whether `directory` exists, asking the disk only for a text that no
// argument remembered in this run came to.
bool directory_exists(ConfigReader& reader, const std::string& directory) {
  for (const DirectoryLookup& seen : reader.directories_seen) {
    if (seen.directory == directory) return seen.result.has_value();
  }
  return reader.disk.stat(directory.c_str()) == platform::PathKind::kDirectory;
}

void read_include(ConfigReader& reader, const char* argument, int depth) {
  if (depth >= kMaxIncludeDepth || reader.includes_read >= kMaxIncludesRead) return;
  ++reader.includes_read;
  read_config_file(reader, skip_blanks(argument), depth + 1);
}

}  // namespace

int match_keyword(const char* line) {
  const char first = to_upper(line[0]);
  if (first < 'A' || first > 'Z') return -1;
  // Rows in table order, lowest bit first.
  for (std::uint32_t rows = kRowsByInitial[static_cast<std::size_t>(first - 'A')]; rows != 0;
       rows &= rows - 1) {
    const int row = std::countr_zero(rows);
    const KeywordRow& entry = kKeywordTable[row];
    if (starts_with_ignoring_case(line + 1, entry.keyword + 1, entry.length - 1)) return row + 1;
  }
  return -1;
}

std::optional<std::string> check_directory(ConfigReader& reader, const char* argument) {
  const char* text = skip_blanks(argument);
  if (*text == '\0') return std::nullopt;
  const DirectoryLookup* lookup = nullptr;
  for (const DirectoryLookup& seen : reader.directories_seen) {
    if (seen.argument == text) {
      lookup = &seen;
      break;
    }
  }
  DirectoryLookup fresh;
  if (lookup == nullptr) {
    fresh.argument = text;
    fresh.directory = fresh.argument;
    strip_trailing_slash(fresh.directory);
    if (directory_exists(reader, fresh.directory)) {
      fresh.result = fresh.directory;
      add_trailing_backslash(*fresh.result);
    }
    lookup = &fresh;
    if (reader.directories_seen.size() < kDirectoriesRemembered) {
      lookup = &reader.directories_seen.emplace_back(std::move(fresh));
    }
  }
  if (!lookup->result) {
    std::fprintf(reader.out, "Directory '%s' does not exist!\n", lookup->directory.c_str());
    std::fputs("  Corvane may fail to execute properly because of this!\n", reader.out);
  }
  return lookup->result;
}

void apply_line(ConfigReader& reader, char* line, int depth) {
  if (line[0] == '%' || line[0] == ';') return;
  std::size_t length = std::strlen(line);
  if (length < 3) return;
  if (line[length - 1] == '\n') line[--length] = '\0';
  const int row = match_keyword(line);
  if (row < 0) return;
  const char* argument = line + kKeywordTable[row - 1].length;
  ControlRecord& record = reader.record;
  switch (row) {
    case kZone: read_zone(reader, argument); break;
    case kSystem: record.system_name = copy_after_blanks(argument); break;
    case kSysop: record.sysop_name = copy_after_blanks(argument); break;
    case kBoss: read_boss(reader, argument); break;
    case kPoint:
    case kAka:
    case kAddress: read_address(reader, argument); break;
    case kHold: record.hold_path = check_directory(reader, argument); break;
    case kNetFile: record.netfile_path = check_directory(reader, argument); break;
    case kNetMail: record.netmail_path = check_directory(reader, argument); break;
    case kInclude: read_include(reader, argument, depth); break;
    case kPrivateNet: reader.values.private_net = read_decimal(skip_blanks(argument)); break;
  }
}

void read_config_file(ConfigReader& reader, const std::string& name, int depth) {
  const std::string path = reader.home.value_or("") + name;
  std::FILE* file = reader.disk.open(path.c_str(), "r");
  if (file == nullptr) return;
  // Kept off the stack: each Include level holds one reader and its line.
  auto text = std::make_unique<platform::TextReader>(reader.disk, file);
  std::vector<char> line(kReadLimit + 1);
  std::size_t length = 0;
  while (text->read_line(line.data(), kReadLimit, &length) == platform::TextReader::Status::kLine) {
    apply_line(reader, line.data(), depth);
  }
  reader.disk.close(file);
}

}  // namespace converter
