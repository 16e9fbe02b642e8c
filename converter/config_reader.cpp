#include "converter/config_reader.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "converter/text_operations.h"

namespace converter {

namespace {

void read_zone(ConfigReader& reader, const char* argument) {
  if (read_zone_line(reader.values, argument, build_settings::kThisBuild.width_bits) == 0) {
    std::fprintf(reader.out, "Illegal zone: %s\n", argument);
  }
}

// One write and no format: a configuration may list many more addresses
// than the table holds.
void print_too_many_addresses(std::FILE* out, KeywordArgument argument) {
  static constexpr char kTooMany[] = "Too many addresses, ignored: ";
  char message[sizeof kTooMany + kReadLimit + 1];
  std::memcpy(message, kTooMany, sizeof kTooMany - 1);
  std::memcpy(message + sizeof kTooMany - 1, argument.text, argument.length);
  message[sizeof kTooMany - 1 + argument.length] = '\n';
  std::fwrite(message, 1, sizeof kTooMany + argument.length, out);
}

// Point, Aka and Address lines.
void read_address(ConfigReader& reader, KeywordArgument argument) {
  const AddressLine line =
      read_address_line(reader.values, argument.text, build_settings::kThisBuild.width_bits);
  switch (line.outcome) {
    case AddressOutcome::kNotAnAddress: return;
    case AddressOutcome::kTableFull: print_too_many_addresses(reader.out, argument); return;
    case AddressOutcome::kTaken:
      // Each number is in this build's width already.
      reader.record.address_table[line.entry] =
          Address{static_cast<Integer>(line.zone), static_cast<Integer>(line.net),
                  static_cast<Integer>(line.node), static_cast<Integer>(line.point)};
      return;
  }
}

// A text field set from an argument, its previous storage reused.
void assign_after_blanks(std::optional<std::string>& field, KeywordArgument argument) {
  const std::string_view kept = argument.from(skip_blanks(argument.text));
  if (field) {
    field->assign(kept);
  } else {
    field.emplace(kept);
  }
}

// A directory field set to what its argument came to, after the warning
// lines for a missing directory; a field that holds that text already keeps
// it as it is.
void apply_lookup(ConfigReader& reader, const DirectoryLookup& lookup,
                  std::optional<std::string>& field) {
  if (!lookup.stored) {
    std::fprintf(reader.out, "Directory '%s' does not exist!\n", lookup.directory.c_str());
    std::fputs("  Corvane may fail to execute properly because of this!\n", reader.out);
  }
  if (field && lookup.stored && same_text(*field, *lookup.stored)) return;
  field = lookup.stored;
}

// Sets `field` to the argument of a Hold, NetFile or NetMail line as a
// normalised text naming an existing directory, or nothing (after the two
// warning lines, unless the argument was empty); a field that holds the text
// already keeps it. The warning lines come every time a missing directory
// is named, whether it was looked up now or before.
void set_directory(ConfigReader& reader, KeywordArgument argument,
                   std::optional<std::string>& field) {
  const char* text = skip_blanks(argument.text);
  if (*text == '\0') {
    field.reset();
    return;
  }
  apply_lookup(reader, reader.directories.look_up(reader.disk, argument.from(text)), field);
}

// Applies a line that starts with `keyword` to its argument.
void apply_keyword_line(ConfigReader& reader, Keyword keyword, KeywordArgument argument) {
  ControlRecord& record = reader.record;
  switch (keyword) {
    case Keyword::kZone: read_zone(reader, argument.text); break;
    case Keyword::kSystem: assign_after_blanks(record.system_name, argument); break;
    case Keyword::kSysop: assign_after_blanks(record.sysop_name, argument); break;
    case Keyword::kBoss:
      read_boss_line(reader.values, argument.text, build_settings::kThisBuild.width_bits);
      break;
    case Keyword::kPoint:
    case Keyword::kAka:
    case Keyword::kAddress: read_address(reader, argument); break;
    case Keyword::kHold: set_directory(reader, argument, record.hold_path); break;
    case Keyword::kNetFile: set_directory(reader, argument, record.netfile_path); break;
    case Keyword::kNetMail: set_directory(reader, argument, record.netmail_path); break;
    // The reading follows an Include itself and never hands it on.
    case Keyword::kInclude: break;
    case Keyword::kPrivateNet:
      read_private_net_line(reader.values, argument.text, build_settings::kThisBuild.width_bits);
      break;
  }
}

// Hands the keyword lines of the reading to apply_keyword_line.
class KeywordApplier final : public KeywordLineTaker {
 public:
  explicit KeywordApplier(ConfigReader& reader) : reader_(reader) {}
  // Include lines never come here: the reading follows them itself.
  void take_keyword_line(Keyword keyword, KeywordArgument argument) override {
    apply_keyword_line(reader_, keyword, argument);
  }

 private:
  ConfigReader& reader_;
};

ConfigFiles files_of(ConfigReader& reader, KeywordLineTaker& taker) {
  return ConfigFiles{reader.disk,          reader.out, reader.home,
                     reader.includes_read, taker,      reader.observer};
}

}  // namespace

void read_config_file(ConfigReader& reader, const std::string& name) {
  KeywordApplier applier(reader);
  ConfigFiles files = files_of(reader, applier);
  read_config_path(files, reader.home.value_or("") + name, 0);
}

}  // namespace converter
