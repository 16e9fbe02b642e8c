// The values that the keyword lines of one run carry from line to line,
// apart from any build: each number kept in the build's width. The
// converter's reader takes its Zone, Boss, PrivateNet and address lines
// through these, and cvtool check takes them through the same, so the two
// cannot come to different zones, addresses or private nets.
#pragma once

#include "converter/config_grammar.h"

namespace converter {

struct ConfigValues {
  long long default_zone = 1;  // zone of the next address written without one
  int address_count = 0;       // next address table entry to fill
  long long private_net = 0;   // net of a primary point address
  long long primary_zone = 0;  // zone of the first address taken
};

// Zone: the number (0 without one) becomes default_zone, which is returned;
// 0 is an illegal zone.
long long read_zone_line(ConfigValues& values, const char* argument, int width_bits);
// The same for its number already scanned (0 without one).
long long take_zone(ConfigValues& values, long long number, int width_bits);

// Boss: net/node, the node unused. A readable net other than 0 becomes
// private_net; false when the line changes nothing.
bool read_boss_line(ConfigValues& values, const char* argument, int width_bits);
// The same for a net already scanned.
bool take_boss_net(ConfigValues& values, long long net, int width_bits);

// PrivateNet: the number, 0 without one, becomes private_net.
void read_private_net_line(ConfigValues& values, const char* argument, int width_bits);
// The same for its number already scanned (0 without one).
void take_private_net(ConfigValues& values, long long number, int width_bits);

// What a Point, Aka or Address line came to.
enum class AddressOutcome {
  kNotAnAddress,  // neither form reads it: the line changes nothing
  kTableFull,     // kMaxAddresses taken already: ignored
  kTaken,
};

struct AddressLine {
  AddressOutcome outcome = AddressOutcome::kNotAnAddress;
  int entry = 0;  // the address table entry taken, for kTaken
  long long zone = 0;
  long long net = 0;
  long long node = 0;
  long long point = 0;
};

// Reads the address (zone:net/node[.point], or net/node[.point] in the
// default zone) and takes the next table entry for it; the first address's
// zone is the default zone from then on.
AddressLine read_address_line(ConfigValues& values, const char* argument, int width_bits);
// The same for an argument already scanned (scan_address after its blanks).
AddressLine take_address(ConfigValues& values, const AddressScan& scan, int width_bits);

}  // namespace converter
