// The address table of a record read as the list of addresses the mailer
// takes from it, and what turns one such list into another: an address
// added, removed or moved is one change, not a change of every entry behind
// it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cvtool/inspect/field_list.h"

namespace cvtool {

// Whether an address value holds nothing: every part zero, an entry that no
// address line filled.
bool holds_no_address(const FieldValue& value);

struct AddressList {
  const char* table = "";  // the name the changes go by: "address_table", "addresses"
  // Every entry of the table in order, each as a field of kind kAddress or
  // kNetNode, named `table` with its entry number.
  std::vector<Field> entries;
  // How many entries from entry 0 on are the addresses; the list ends at the
  // first entry of zone 0 (Corvane.Prm) or at an empty second address
  // (Mail.Sys).
  std::size_t listed = 0;

  // Whether `entry` is one of the addresses or holds nothing: then a change
  // of its bytes is told by the list's changes alone.
  bool told_by_list(int entry) const;
};

// The address list of a record; none for a language file.
std::optional<AddressList> address_list(const RecognisedFile& file, std::string_view bytes);

// zone, net, node, point; an address of Mail.Sys has zone and point 0.
using AddressParts = std::array<long long, 4>;

std::vector<AddressParts> listed_addresses(const AddressList& list);

struct AddressChange {
  enum class Kind : std::uint8_t {
    kPrimary,   // entry 0 holds another address: a and b are 0
    kAdded,     // b only
    kRemoved,   // a only
    kMoved,     // the same address among the others in another order: a from, b to
    kReplaced,  // another address at the same entry, a == b (entry 0: kPrimary says it)
  };
  Kind kind = Kind::kAdded;
  int a = -1;  // the entry in list A, or -1
  int b = -1;  // the entry in list B, or -1
};

// What turns list A into list B. The addresses that keep their order are
// no change, however far they shift; each other address is named once, as
// added, removed, moved or replaced. A different primary address comes
// first; the rest follow by entry.
std::vector<AddressChange> address_changes(const std::vector<AddressParts>& a,
                                           const std::vector<AddressParts>& b);

}  // namespace cvtool
