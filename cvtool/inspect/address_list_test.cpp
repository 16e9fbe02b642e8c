// The address lists of the records and the changes between two of them.
#include "cvtool/inspect/address_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/control_record_layout.h"
#include "converter/mail_system_record_layout.h"

namespace cvtool {
namespace {

// An address of node `node` on net 280 of zone 2.
AddressParts node(long long number) { return {2, 280, number, 0}; }

// The changes as "primary; +1; -3; 4>1; 2~": added at B's entry, removed
// from A's, moved from A's to B's, replaced at one entry.
std::string changes_text(const std::vector<AddressParts>& a, const std::vector<AddressParts>& b) {
  // Changes are joined in the order address_changes() returns them, so the expected texts pin that
  // order too: "+2; -3; 1>3" has the addition first, then the removal, then the move.
  std::string text;
  for (const AddressChange& change : address_changes(a, b)) {
    if (!text.empty()) text += "; ";
    switch (change.kind) {
      // A change of the primary address is always at entry 0, so it needs no number.
      case AddressChange::Kind::kPrimary: text += "primary"; break;
      case AddressChange::Kind::kAdded: text += "+" + std::to_string(change.b); break;
      case AddressChange::Kind::kRemoved: text += "-" + std::to_string(change.a); break;
      case AddressChange::Kind::kMoved:
        text += std::to_string(change.a) + ">" + std::to_string(change.b);
        break;
      case AddressChange::Kind::kReplaced:
        // A replacement keeps its entry, so one number stands for both sides; the check makes sure
        // that the number dropped from the text was the same.
        EXPECT_EQ(change.a, change.b);
        text += std::to_string(change.a) + "~";
        break;
    }
  }
  return text;
}

// Each row compares two lists and expects the exact text. In the swap of 5 and 6, entry 0 differs,
// which gives "primary", and 5 is found again at B's entry 1, which gives "0>1"; that 6 came to
// the front is already told by "primary" and is not told again.
TEST(AddressChangesTest, NamesEachAddressThatChangedOnce) {
  std::vector<AddressParts> full;
  // Entry k holds node k + 1, so the list runs from node 1 at entry 0 to node 15 at entry 14.
  for (int k = 0; k < 15; ++k) full.push_back(node(k + 1));
  std::vector<AddressParts> full_inserted = full;
  // Inserting behind entry 0 keeps the primary address and shifts nodes 2 to 15 up by one. Node 15
  // is then the sixteenth and is dropped below, so the expected text is "+1; -14" with no moves
  // for the shifted ones.
  full_inserted.insert(full_inserted.begin() + 1, node(99));
  full_inserted.pop_back();  // the table has room for 15

  const struct {
    const char* what;
    std::vector<AddressParts> a, b;
    const char* changes;
  } cases[] = {
      {"the same list", {node(5), node(7)}, {node(5), node(7)}, ""},
      {"an Aka inserted: the entries behind it shift but stay",
       {node(5), node(7), node(8)},
       {node(5), node(6), node(7), node(8)},
       "+1"},
      {"an Aka appended", {node(5)}, {node(5), node(6)}, "+1"},
      {"an Aka removed", {node(5), node(6), node(7), node(8)}, {node(5), node(6), node(8)}, "-2"},
      {"the last one moved to the front of the Akas",
       {node(5), node(6), node(7), node(8)},
       {node(5), node(8), node(6), node(7)},
       "3>1"},
      {"an Aka changed in its place",
       {node(5), node(6), node(7)},
       {node(5), node(9), node(7)},
       "1~"},
      {"the primary address changed, the Akas stayed",
       {node(5), node(6)},
       {node(4), node(6)},
       "primary"},
      {"the primary address and an Aka swapped",
       {node(5), node(6)},
       {node(6), node(5)},
       "primary; 0>1"},
      {"the primary address dropped: the first Aka becomes it",
       {node(5), node(6), node(7)},
       {node(6), node(7)},
       "primary; -0"},
      {"a new primary address in front", {node(5)}, {node(4), node(5)}, "primary; +0"},
      {"a new primary address, the old one's Aka gone",
       {node(5), node(6)},
       {node(4), node(5)},
       "primary; +0; -1"},
      {"several: one moved, one added, one removed",
       {node(5), node(6), node(7), node(8)},
       {node(5), node(7), node(9), node(6)},
       "+2; -3; 1>3"},
      {"a zone alone tells two addresses apart",
       {node(5), {1, 280, 6, 0}},
       {node(5), node(6)},
       "1~"},
      {"a point alone tells two addresses apart",
       {node(5), {2, 280, 6, 1}},
       {node(5), node(6)},
       "1~"},
      {"the same address twice, one of them removed",
       {node(5), node(6), node(6)},
       {node(5), node(6)},
       "-2"},
      {"a full table with one inserted: the last one drops off", full, full_inserted, "+1; -14"},
      {"from an empty table", {}, {node(5), node(6)}, "+0; +1"},
      {"to an empty table", {node(5), node(6)}, {}, "-0; -1"},
      {"two empty tables", {}, {}, ""},
  };
  for (const auto& c : cases) {
    // The row's description is printed on failure, and the loop goes on to the remaining rows.
    EXPECT_EQ(changes_text(c.a, c.b), c.changes) << c.what;
  }
}

// The list ends at the first entry of zone 0 as the mailer reads it; an
// entry is told by the list when it is one of its addresses or holds none.
TEST(AddressListTest, ReadsTheTableOfCorvanePrmUpToItsEnd) {
  // Both layouts must give the same list from the same fields; the trace names the layout in which
  // a check failed.
  for (const converter::ControlRecordLayout* layout :
       {&converter::kControlRecord32, &converter::kControlRecord16}) {
    SCOPED_TRACE(layout->name);
    converter::ControlRecordFields fields;
    fields.address_table[0] = {2, 280, 5, 0};
    fields.address_table[1] = {2, 280, 6, 0};
    fields.address_table[2] = {0, 280, 7, 0};  // accepted with zone 0: ends the list
    fields.address_table[3] = {2, 280, 8, 0};  // behind the end
    // The bytes come from the converter's encoder, so the test holds no offsets of its own. The
    // vector has to outlive the view passed to address_list().
    const std::vector<unsigned char> bytes = converter::encode_control_fields(*layout, fields);
    // The recognition result is filled in by hand, with the kind and the matching layout pointer,
    // so this test does not depend on recognise().
    RecognisedFile file;
    file.kind = FileKind::kControlRecord;
    file.control = layout;
    const auto list = address_list(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // The checks below dereference the list, so a missing one has to end the test here.
    ASSERT_TRUE(list.has_value());
    // The entries cover the whole table, while the listed count stops at the entry of zone 0: 15
    // against 2.
    EXPECT_EQ(list->entries.size(), 15u);
    EXPECT_EQ(list->listed, 2u);
    EXPECT_EQ(list->entries[1].offset, converter::address_entry_offset(*layout, 1));
    EXPECT_EQ(listed_addresses(*list), (std::vector<AddressParts>{node(5), node(6)}));
    EXPECT_TRUE(list->told_by_list(1));
    // Entry 2 ends the list but still has net 280 and node 7, so it is not empty, and a change in
    // it has to show as a field. Entry 3 is a full address behind the end and is treated alike.
    // Entry 4 was never set and holds none, so the list can speak for it.
    EXPECT_FALSE(list->told_by_list(2));
    EXPECT_FALSE(list->told_by_list(3));
    EXPECT_TRUE(list->told_by_list(4));

    // This clears entries 2 and 3 as well, so nothing is left in front of or behind the end.
    fields.address_table = {};  // no address at all: the table is empty
    const std::vector<unsigned char> empty = converter::encode_control_fields(*layout, fields);
    EXPECT_EQ(address_list(
                  file, std::string_view(reinterpret_cast<const char*>(empty.data()), empty.size()))
                  ->listed,
              0u);
  }
}

TEST(AddressListTest, ReadsTheTwoAddressesOfMailSys) {
  for (const converter::MailSystemLayout* layout :
       {&converter::kMailSystem32, &converter::kMailSystem16}) {
    SCOPED_TRACE(layout->name);
    converter::MailSystemFields fields;
    fields.primary_net = 280;
    fields.primary_node = 5;
    RecognisedFile file;
    file.kind = FileKind::kMailSystem;
    file.mail = layout;
    // The fields are captured by reference and encoded anew at each call, so a change made to them
    // between two calls shows in the second list.
    const auto read = [&] {
      const std::vector<unsigned char> bytes =
          converter::encode_mail_system_fields(*layout, fields);
      return *address_list(
          file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    };
    const AddressList one = read();
    // Only the primary net and node are set, so entry 1 is empty and is not counted.
    EXPECT_EQ(one.listed, 1u);  // no second address: both 0
    EXPECT_TRUE(one.told_by_list(1));
    EXPECT_EQ(one.entries[1].offset, layout->second_node);
    // The node stays 0; the net alone makes the entry count as an address.
    fields.second_net = 280;  // a second address on node 0 is one
    const AddressList two = read();
    // Zone and point come out as 0 for this record. Unlike in the control record, zone 0 does not
    // end the list here, or neither address would be listed.
    EXPECT_EQ(listed_addresses(two), (std::vector<AddressParts>{{0, 280, 5, 0}, {0, 280, 0, 0}}));
  }
}

}  // namespace
}  // namespace cvtool
