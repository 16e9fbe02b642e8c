// The version-16 control record that Corvane.Prm holds: the node's addresses
// and which of its five texts are present. The record is kept as plain values
// for one run and encoded field by field only when it is written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "build_settings.h"
#include "converter/control_record_layout.h"
#include "platform/disk.h"

namespace converter {

using Integer = build_variants::SignedInteger<build_settings::kThisBuild.width_bits>;

struct Address {
  Integer zone = 0;
  Integer net = 0;
  Integer node = 0;
  Integer point = 0;
};

struct ControlRecord {
  std::array<Address, kAddressTableSize> address_table{};
  // The converter's copies of its five texts; an empty optional is an absent
  // text (a zero text reference in the file).
  std::optional<std::string> netmail_path;
  std::optional<std::string> netfile_path;
  std::optional<std::string> hold_path;
  std::optional<std::string> system_name;
  std::optional<std::string> sysop_name;
};

// This build's layout of the record.
inline constexpr const ControlRecordLayout& kControlRecordLayout =
    sizeof(Integer) == 4 ? kControlRecord32 : kControlRecord16;
inline constexpr std::size_t kControlRecordSize = kControlRecordLayout.size;

// Version 16, entry 0 = 1:-1/-1.0, every other entry zero, no texts.
void init_control_record(ControlRecord& record);

// Moves a primary point address onto the private net (node := point,
// net := private_net, point := 0), then tells whether the record holds
// everything a mail session needs.
bool finish_control_record(ControlRecord& record, Integer private_net);

// The record as the bytes of Corvane.Prm.
std::vector<unsigned char> encode_control_record(const ControlRecord& record);

}  // namespace converter
