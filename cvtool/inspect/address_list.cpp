#include "cvtool/inspect/address_list.h"

#include <algorithm>

namespace cvtool {

namespace {

using Kind = FieldValue::Kind;

Field entry_field(const char* table, int entry, std::size_t offset, Kind kind,
                  const AddressParts& parts) {
  Field field;
  field.offset = offset;
  field.name = table;
  field.index = entry;
  field.address_entry = entry;
  field.value.kind = kind;
  std::copy(parts.begin(), parts.end(), field.value.parts);
  return field;
}

AddressList control_record_addresses(const converter::ControlRecordLayout& layout,
                                     std::string_view bytes) {
  const auto fields = converter::decode_control_fields(
      layout, reinterpret_cast<const unsigned char*>(bytes.data()));
  AddressList list;
  list.table = "address_table";
  bool ended = false;
  for (int k = 0; k < converter::kAddressTableSize; ++k) {
    const converter::StoredAddress& a = fields.address_table[k];
    list.entries.push_back(entry_field(list.table, k, converter::address_entry_offset(layout, k),
                                       Kind::kAddress, {a.zone, a.net, a.node, a.point}));
    // The list ends at the first entry of zone 0, as the mailer reads it;
    // entries behind it stay in the record but are no addresses of the node.
    ended = ended || a.zone == 0;
    if (!ended) ++list.listed;
  }
  return list;
}

// Mail.Sys keeps the net and node of the first two entries, and 0 for both
// when there is no second address.
AddressList mail_system_addresses(const converter::MailSystemLayout& layout,
                                  std::string_view bytes) {
  const auto fields = converter::decode_mail_system_fields(
      layout, reinterpret_cast<const unsigned char*>(bytes.data()));
  AddressList list;
  list.table = "addresses";
  list.entries.push_back(entry_field(list.table, 0, layout.primary_node, Kind::kNetNode,
                                     {0, fields.primary_net, fields.primary_node, 0}));
  list.entries.push_back(entry_field(list.table, 1, layout.second_node, Kind::kNetNode,
                                     {0, fields.second_net, fields.second_node, 0}));
  list.listed = holds_no_address(list.entries[1].value) ? 1 : 2;
  return list;
}

}  // namespace

bool holds_no_address(const FieldValue& value) {
  return std::all_of(std::begin(value.parts), std::end(value.parts),
                     [](long long part) { return part == 0; });
}

bool AddressList::told_by_list(int entry) const {
  return entry >= 0 && static_cast<std::size_t>(entry) < entries.size() &&
         (static_cast<std::size_t>(entry) < listed || holds_no_address(entries[entry].value));
}

std::optional<AddressList> address_list(const RecognisedFile& file, std::string_view bytes) {
  switch (file.kind) {
    case FileKind::kControlRecord: return control_record_addresses(*file.control, bytes);
    case FileKind::kMailSystem: return mail_system_addresses(*file.mail, bytes);
    case FileKind::kLanguageFile: return std::nullopt;
  }
  return std::nullopt;
}

std::vector<AddressParts> listed_addresses(const AddressList& list) {
  std::vector<AddressParts> addresses;
  for (std::size_t k = 0; k < list.listed; ++k) {
    const long long* parts = list.entries[k].value.parts;
    addresses.push_back({parts[0], parts[1], parts[2], parts[3]});
  }
  return addresses;
}

std::vector<AddressChange> address_changes(const std::vector<AddressParts>& a,
                                           const std::vector<AddressParts>& b) {
  using Change = AddressChange::Kind;
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  // The longest run of addresses that both lists hold in the same order
  // (a table has 15 entries at most): those are kept, however they shift.
  std::vector<std::vector<int>> longest(n + 1, std::vector<int>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      longest[i][j] =
          a[i] == b[j] ? longest[i + 1][j + 1] + 1 : std::max(longest[i + 1][j], longest[i][j + 1]);
    }
  }
  std::vector<bool> a_told(n, false);
  std::vector<bool> b_told(m, false);
  for (std::size_t i = 0, j = 0; i < n && j < m;) {
    if (a[i] == b[j]) {
      a_told[i++] = true;
      b_told[j++] = true;
    } else if (longest[i + 1][j] >= longest[i][j + 1]) {
      ++i;
    } else {
      ++j;
    }
  }

  std::vector<AddressChange> changes;
  auto take = [&](Change kind, int i, int j) {
    if (i >= 0) a_told[i] = true;
    if (j >= 0) b_told[j] = true;
    changes.push_back({kind, i, j});
  };
  // An address left over in both is one that moved.
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < m && !a_told[i]; ++j) {
      if (!b_told[j] && a[i] == b[j])
        take(Change::kMoved, static_cast<int>(i), static_cast<int>(j));
    }
  }
  // Two addresses left over at the same entry: one took the other's place.
  const bool new_primary = n > 0 && m > 0 && a[0] != b[0];
  for (std::size_t k = 0; k < std::min(n, m); ++k) {
    if (a_told[k] || b_told[k]) continue;
    if (k == 0) {
      a_told[0] = b_told[0] = true;  // the new primary address says it
    } else {
      take(Change::kReplaced, static_cast<int>(k), static_cast<int>(k));
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!a_told[i]) take(Change::kRemoved, static_cast<int>(i), -1);
  }
  for (std::size_t j = 0; j < m; ++j) {
    if (!b_told[j]) take(Change::kAdded, -1, static_cast<int>(j));
  }
  // By the entry they name, B's where there is one; a removal before what
  // takes its place.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const AddressChange& x, const AddressChange& y) {
                     const int x_at = x.b >= 0 ? x.b : x.a;
                     const int y_at = y.b >= 0 ? y.b : y.a;
                     if (x_at != y_at) return x_at < y_at;
                     return x.kind == Change::kRemoved && y.kind != Change::kRemoved;
                   });
  if (new_primary) changes.insert(changes.begin(), {Change::kPrimary, 0, 0});
  return changes;
}

}  // namespace cvtool
