/*
 * Compares DOS-style names component by component and writes one relative to a folder. Both names
 * are first taken apart into drive, root and components, so doubled separators, a separator at the
 * end and the choice of slash or backslash play no part in the comparison. The relative name is
 * then built from the components that the two do not share. It all works on the text alone: no
 * disk is read and no current folder is consulted.
 */
#include "cvtool/check/dos_paths.h"

#include <cstddef>
#include <vector>

#include "platform/ascii.h"

namespace cvtool {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// The length is tested first, so an empty or one-character name is never indexed past its end.
// "C:" alone is enough, but "1:x" has no drive because a digit is no letter.
bool has_drive(std::string_view name) {
  return name.size() >= 2 && platform::is_letter(name[0]) && name[1] == ':';
}

// A name taken apart: its drive letter in upper case (0 for none), whether
// it starts at the root, and its components, empty ones left out.
struct NameParts {
  // Zero cannot be mistaken for a drive letter, so comparing two drives also tells a name with a
  // drive from one without.
  char drive = 0;
  bool rooted = false;
  // Views into the name that was taken apart, not copies: the characters behind it must outlive
  // these parts.
  std::vector<std::string_view> components;
};

// "C:\Fd\\Node\" gives drive 'C', rooted, and the components "Fd" and "Node". "C:x" gives the same
// drive but is not rooted, as no separator follows the colon.
NameParts take_apart(std::string_view name) {
  NameParts parts;
  std::size_t at = 0;
  if (has_drive(name)) {
    parts.drive = platform::to_upper(name[0]);
    at = 2;
  }
  // Must be read before the loop, which skips the separators and leaves no trace of the first one.
  parts.rooted = at < name.size() && is_separator(name[at]);
  while (at < name.size()) {
    while (at < name.size() && is_separator(name[at])) ++at;
    const std::size_t start = at;
    while (at < name.size() && !is_separator(name[at])) ++at;
    // After a separator at the end of the name, start and at both stand at the end, and no empty
    // component is added.
    if (at > start) parts.components.push_back(name.substr(start, at - start));
  }
  return parts;
}

bool same_component(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (platform::to_upper(a[i]) != platform::to_upper(b[i])) return false;
  }
  return true;
}

}  // namespace

bool names_drive_or_root(std::string_view name) {
  return has_drive(name) || (!name.empty() && is_separator(name[0]));
}

// The components shared from the front are dropped, each folder component left over becomes "..",
// and the rest of the name follows. For "/srv/node/" and "/opt/x" nothing is shared, so two steps
// up give "../../opt/x".
std::optional<std::string> name_relative_to(std::string_view folder, std::string_view name) {
  const NameParts from = take_apart(folder);
  const NameParts to = take_apart(name);
  // Two names without a drive both have 0 here and pass. A drive against none does not, nor does
  // "C:X.CFG", which depends on the current folder of its drive.
  if (!from.rooted || !to.rooted || from.drive != to.drive) return std::nullopt;
  std::size_t common = 0;
  while (common < from.components.size() && common < to.components.size() &&
         same_component(from.components[common], to.components[common])) {
    ++common;
  }
  // All of the name was matched, so it is the folder itself or one above it. Past this point at
  // least one component is left and the result cannot be empty.
  if (common == to.components.size()) return std::nullopt;
  // The search always finds one, because the name is known to be rooted by now. For
  // "c:/fd/cfg/paths.cfg" it is the slash, which then joins the whole result.
  const char separator = name[name.find_first_of("\\/")];
  std::string relative;
  for (std::size_t up = common; up < from.components.size(); ++up) {
    relative += "..";
    relative += separator;
  }
  for (std::size_t down = common; down < to.components.size(); ++down) {
    // No separator goes before the first component: the result either starts there or already ends
    // with the one behind the last "..".
    if (down > common) relative += separator;
    relative += to.components[down];
  }
  return relative;
}

}  // namespace cvtool
