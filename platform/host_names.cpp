#include "platform/host_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/ascii.h"

namespace platform {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool same_ignoring_case(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    if (b[i] == '\0' || to_upper(a[i]) != to_upper(b[i])) return false;
  }
  return b[i] == '\0';
}

// A name taken apart: where it starts on the host and its components.
struct Parts {
  std::string base;  // "" for the current folder, "/" for the host's root, or a drive's folder
  bool on_drive = false;
  std::vector<std::string> components;
};

std::optional<Parts> take_apart(const std::string& name, const DriveMap& drives) {
  Parts parts;
  std::size_t at = 0;
  if (name.size() >= 2 && is_letter(name[0]) && name[1] == ':') {
    const std::string& root = drives[to_upper(name[0]) - 'A'];
    if (root.empty()) return std::nullopt;
    parts.base = root;
    parts.on_drive = true;
    at = 2;
  } else if (!name.empty() && is_separator(name[0])) {
    parts.base = "/";
  }
  while (at < name.size()) {
    while (at < name.size() && is_separator(name[at])) ++at;
    const std::size_t start = at;
    while (at < name.size() && !is_separator(name[at])) ++at;
    if (at == start) break;
    std::string component = name.substr(start, at - start);
    if (parts.on_drive && component == ".") continue;
    if (parts.on_drive && component == "..") {
      // A drive's root has no parent, as on DOS.
      if (!parts.components.empty()) parts.components.pop_back();
      continue;
    }
    parts.components.push_back(std::move(component));
  }
  return parts;
}

std::string join(const std::string& folder, const std::string& component) {
  if (folder.empty()) return component;
  if (folder.back() == '/') return folder + component;
  return folder + "/" + component;
}

bool exists(const std::string& path) {
  struct ::stat found {};
  return ::lstat(path.c_str(), &found) == 0;
}

// The entry of `folder` that `component` names whatever its letter case:
// the first such entry in byte order; nothing when none does, or when the
// folder may be searched but not listed (`unlisted` then set).
std::optional<std::string> entry_ignoring_case(const std::string& folder,
                                               const std::string& component, bool* unlisted) {
  const char* path = folder.empty() ? "." : folder.c_str();
  DIR* listing = ::opendir(path);
  if (listing == nullptr) {
    // A folder that cannot even be searched holds no name to take.
    *unlisted = errno == EACCES && ::faccessat(AT_FDCWD, path, X_OK, AT_EACCESS) == 0;
    return std::nullopt;
  }
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(listing)) {
    if (same_ignoring_case(component, entry->d_name) && (!best || *best > entry->d_name)) {
      best = entry->d_name;
    }
  }
  ::closedir(listing);
  return best;
}

// Where a folder holds ":X=", the sign of a list separated as PATH is;
// npos when it does not.
std::size_t path_list_separator(const std::string& folder) {
  for (std::size_t at = 0; at + 2 < folder.size(); ++at) {
    if (folder[at] == ':' && is_letter(folder[at + 1]) && folder[at + 2] == '=') return at;
  }
  return std::string::npos;
}

bool is_folder(const std::string& path) {
  struct ::stat found {};
  return ::stat(path.c_str(), &found) == 0 && S_ISDIR(found.st_mode);
}

}  // namespace

DriveMap read_drive_map(const char* value, std::FILE* warnings, const char* warning_prefix) {
  DriveMap drives;
  drives.warnings = warnings;
  drives.warning_prefix = warning_prefix;
  if (value == nullptr) return drives;
  const std::string text(value);
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;  // "C=/c;" ends a list as well as "C=/c"
    if (entry.size() < 3 || !is_letter(entry[0]) || entry[1] != '=') {
      std::fprintf(
          warnings,
          "%sCORVANE_DRIVES entry \"%s\" is not a drive letter, '=' and a folder; ignored\n",
          warning_prefix, entry.c_str());
      continue;
    }
    std::string& root = drives[to_upper(entry[0]) - 'A'];
    if (!root.empty()) {
      std::fprintf(warnings, "%sCORVANE_DRIVES entry \"%s\" maps a drive given before; ignored\n",
                   warning_prefix, entry.c_str());
      continue;
    }
    root = entry.substr(2);
    if (const std::size_t list = path_list_separator(root); list != std::string::npos) {
      std::fprintf(warnings,
                   "%sCORVANE_DRIVES entry \"%s\" holds \"%s\": entries are separated by ';', "
                   "not ':'\n",
                   warning_prefix, entry.c_str(), root.substr(list, 3).c_str());
    } else if (!is_folder(root)) {
      std::fprintf(warnings,
                   "%sCORVANE_DRIVES entry \"%s\" names no folder: drive %c: holds nothing\n",
                   warning_prefix, entry.c_str(), to_upper(entry[0]));
    }
  }
  return drives;
}

void HostNames::report_unmapped_drive(const std::string& name) const {
  if (unmapped_drive_reported_ || drives_.warnings == nullptr) return;
  unmapped_drive_reported_ = true;
  // Printed in the middle of a run: what the program printed before on
  // standard output stays in front of it when both streams share a log.
  if (drives_.warnings != stdout) std::fflush(stdout);
  std::fprintf(drives_.warnings, "%sdrive %c: is not mapped; set CORVANE_DRIVES\n",
               drives_.warning_prefix, to_upper(name[0]));
}

void HostNames::report_unlisted_folder(const std::string& folder) const {
  if (drives_.warnings == nullptr) return;
  for (const std::string& reported : unlisted_folders_reported_) {
    if (reported == folder) return;
  }
  unlisted_folders_reported_.push_back(folder);
  if (drives_.warnings != stdout) std::fflush(stdout);
  std::fprintf(drives_.warnings,
               "%snames in %s are taken as written: the folder cannot be listed\n",
               drives_.warning_prefix, folder.c_str());
}

std::optional<std::string> HostNames::direct(const std::string& name) const {
  const std::optional<Parts> parts = take_apart(name, drives_);
  if (!parts) {
    report_unmapped_drive(name);
    return std::nullopt;
  }
  std::string path = parts->base;
  for (const std::string& component : parts->components) path = join(path, component);
  if (path.empty() && !name.empty()) return ".";
  return path;
}

std::optional<std::string> HostNames::resolve(const std::string& name) const {
  const std::optional<Parts> parts = take_apart(name, drives_);
  if (!parts) {
    report_unmapped_drive(name);
    return std::nullopt;
  }
  std::string path = parts->base;
  bool found_so_far = true;
  for (const std::string& component : parts->components) {
    const std::string exact = join(path, component);
    // The folder is listed only when the exact name is missing; below a
    // component that matched nothing there is nothing left to list.
    if (found_so_far && component != "." && component != ".." && !exists(exact)) {
      bool unlisted = false;
      if (const auto entry = entry_ignoring_case(path, component, &unlisted)) {
        path = join(path, *entry);
        continue;
      }
      if (unlisted) report_unlisted_folder(path.empty() ? "." : path);
      found_so_far = false;
    }
    path = exact;
  }
  if (path.empty() && !name.empty()) return ".";
  return path;
}

}  // namespace platform
