// Names of files and folders as a configuration writes them, DOS and OS/2
// names: an optional drive ("C:"), then components separated by backslashes
// or slashes, a separator first for a name from the root. Letter case never
// tells two names apart.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cvtool {

// Whether `name` starts with a drive or at a root: "C:\Fd", "C:x", "\Cfg",
// "/etc".
bool names_drive_or_root(std::string_view name);

// `name` written relative to `folder`, so that `folder` followed by the
// result names what `name` names: "Cfg\Paths.Cfg" for "C:\FD\CFG\PATHS.CFG"
// in "C:\Fd\", "..\Cfg\X.Cfg" for "C:\Cfg\X.Cfg". Nothing unless both start
// at the root of one drive (or both at the root with no drive), or when
// `name` is `folder` itself or one above it. The result keeps the
// components and the first separator of `name`.
std::optional<std::string> name_relative_to(std::string_view folder, std::string_view name);

}  // namespace cvtool
