/*
 * Turns the arguments of zone, boss, private net and address lines into numbers kept in
 * ConfigValues. Each read function skips blanks, scans the text and hands the result to its take
 * function, which cuts it to width_bits and stores it. Lines must come in file order, because an
 * address uses and then resets the default zone.
 */
#include "converter/config_values.h"

#include "converter/config_grammar.h"
#include "converter/text_operations.h"

namespace converter {

long long read_zone_line(ConfigValues& values, const char* argument, int width_bits) {
  return take_zone(values, read_wide_decimal(skip_blanks(argument)), width_bits);
}

long long take_zone(ConfigValues& values, long long number, int width_bits) {
  // Zero is stored as well as returned, so a following address without a zone gets zone 0.
  values.default_zone = keep_low_bits(number, width_bits);
  return values.default_zone;
}

bool read_boss_line(ConfigValues& values, const char* argument, int width_bits) {
  long long numbers[2] = {0, 0};
  if (scan_wide_numbers(skip_blanks(argument), "/", numbers) < 1) return false;
  return take_boss_net(values, numbers[0], width_bits);
}

bool take_boss_net(ConfigValues& values, long long net, int width_bits) {
  const long long kept = keep_low_bits(net, width_bits);
  // Tested after the cut: at 16 bits, net 65536 becomes 0 and leaves private_net alone.
  if (kept == 0) return false;
  values.private_net = kept;
  return true;
}

void read_private_net_line(ConfigValues& values, const char* argument, int width_bits) {
  take_private_net(values, read_wide_decimal(skip_blanks(argument)), width_bits);
}

void take_private_net(ConfigValues& values, long long number, int width_bits) {
  // Unlike a boss net, a zero is stored here and clears the earlier net.
  values.private_net = keep_low_bits(number, width_bits);
}

AddressLine read_address_line(ConfigValues& values, const char* argument, int width_bits) {
  return take_address(values, scan_address(skip_blanks(argument)), width_bits);
}

AddressLine take_address(ConfigValues& values, const AddressScan& scan, int width_bits) {
  AddressLine line;
  if (scan.form == AddressForm::kNone) return line;
  // Returning here leaves default_zone as the last zone line set it.
  if (values.address_count >= kMaxAddresses) {
    line.outcome = AddressOutcome::kTableFull;
    return line;
  }
  line.outcome = AddressOutcome::kTaken;
  line.entry = values.address_count;
  line.zone =
      scan.form == AddressForm::kFull ? keep_low_bits(scan.zone, width_bits) : values.default_zone;
  line.net = keep_low_bits(scan.net, width_bits);
  line.node = keep_low_bits(scan.node, width_bits);
  line.point = keep_low_bits(scan.point, width_bits);
  // Must precede the reset below, which would otherwise set the default to the initial 0. With
  // primary zone 3, a zone line of 5 lasts for one address, even one written 2:250/1; then 100/5
  // gets zone 3.
  if (line.entry == 0) values.primary_zone = line.zone;
  values.default_zone = values.primary_zone;
  ++values.address_count;
  return line;
}

}  // namespace converter
