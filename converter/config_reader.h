// Reads Corvane.Evt, Corvane.Cfg and the files they include, line by line,
// into the control record and the reader's own values. A line that
// starts with one of twelve keywords sets something; every other line is
// passed over without a message.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "converter/config_file_reading.h"
#include "converter/config_grammar.h"
#include "converter/config_values.h"
#include "converter/control_record.h"
#include "converter/directory_lookups.h"
#include "platform/disk.h"

namespace converter {

// Everything one run's reading works on.
struct ConfigReader {
  platform::Disk& disk;
  std::FILE* out;
  const std::optional<std::string>& home;
  ControlRecord& record;
  ConfigValues& values;               // what the record does not hold, in this build's width
  int includes_read = 0;              // Include lines followed so far in this run
  DirectoryLookups directories = {};  // looked up in this run
  // Told of each step of the reading; none in the converter itself.
  ConfigReadObserver* observer = nullptr;
};

static_assert(kMaxAddresses == kAddressTableSize);

// Reads `home` + `name` (or `name` alone) and applies its lines. A missing
// file or a folder is passed over in silence; a file that exists but cannot
// be opened or read ends the run through fatal_error ("Unable to read").
void read_config_file(ConfigReader& reader, const std::string& name);

}  // namespace converter
