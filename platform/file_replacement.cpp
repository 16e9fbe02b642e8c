#include "platform/file_replacement.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/run_guard.h"

namespace platform {

namespace {

// How often a name is resolved again when, under the lock just taken, it
// turns out to stand in another folder (links changed meanwhile).
constexpr int kResolveAttempts = 4;

// How long a run waits for another run's folder lock, unless
// CORVANE_LOCK_WAIT gives another number of seconds (0: not at all), and
// how often it looks again meanwhile.
constexpr unsigned long kDefaultLockWaitSeconds = 30;
constexpr unsigned long kLongestLockWaitSeconds = 24 * 60 * 60;
constexpr auto kLockRetryInterval = std::chrono::milliseconds(20);

unsigned long lock_wait_seconds() {
  const char* value = std::getenv("CORVANE_LOCK_WAIT");
  if (value == nullptr || *value < '0' || *value > '9') return kDefaultLockWaitSeconds;
  char* end = nullptr;
  errno = 0;
  const unsigned long seconds = std::strtoul(value, &end, 10);
  if (*end != '\0') return kDefaultLockWaitSeconds;
  return errno == ERANGE || seconds > kLongestLockWaitSeconds ? kLongestLockWaitSeconds : seconds;
}

// The folders this process holds locked, each with the number of its
// replacements that use the lock: a second lock of one folder by the same
// process would wait for itself.
struct HeldFolder {
  Disk* disk;
  unsigned long long device, inode;
  int folder;  // the open folder, whose lock this process holds where it can
  int users;
};

std::vector<HeldFolder>& held_folders() {
  static std::vector<HeldFolder> held;
  return held;
}

}  // namespace

FileReplacement::FileReplacement(Disk& disk, std::string target)
    : disk_(disk), target_(std::move(target)) {}

FileReplacement::~FileReplacement() { abandon(); }

void FileReplacement::keep_apart_from(std::string input) { input_ = std::move(input); }

// The folder's lock, waited for a bounded time when another run holds it,
// with a word on standard error, since a sysop watching a log would
// otherwise see a run that hangs.
int FileReplacement::wait_for_folder_lock(int folder, const std::string& folder_path) {
  int result = disk_.try_lock_folder(folder);
  if (result != kFolderLockedElsewhere) return result;
  const unsigned long limit = lock_wait_seconds();
  if (limit == 0) return result;
  std::fflush(stdout);
  std::fprintf(stderr, "%swaiting up to %lu second%s for folder %s: another run holds its lock\n",
               wait_note_prefix_, limit, limit == 1 ? "" : "s", folder_path.c_str());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit);
  while (result == kFolderLockedElsewhere && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kLockRetryInterval);
    result = disk_.try_lock_folder(folder);
  }
  return result;
}

// Opens the folder the file is written in and takes its lock: from here on
// every step works in that open folder, so the folder locked is the folder
// written, whatever links on the way do meanwhile.
bool FileReplacement::take_folder_lock(const std::string& folder_path) {
  FileStatus found;
  int folder = disk_.open_folder(folder_path.c_str(), &found);
  if (folder == kNoFolder) {
    found = disk_.host_file_status(folder_path.c_str());
    if (found.kind != PathKind::kDirectory) return true;  // creating the file fails there anyway
  }
  std::vector<HeldFolder>& held = held_folders();
  bool shared = false;
  for (HeldFolder& entry : held) {
    if (entry.device == found.device && entry.inode == found.inode) {
      disk_.close_folder(folder);
      folder = entry.folder;
      ++entry.users;
      shared = true;
      break;
    }
  }
  if (!shared) {
    const int locked = wait_for_folder_lock(folder, folder_path);
    if (locked == kFolderLockedElsewhere) {
      disk_.close_folder(folder);
      failure_reason_ = "its folder " + folder_path + " is locked by another run";
      return false;
    }
    held.push_back({&disk_, found.device, found.inode, folder, 1});
    // A file a killed run left can be told by its name, and with the lock
    // held no live run of ours is writing one here.
    if (locked == 0) disk_.remove_left_temporaries(folder, folder_path.c_str());
  }
  holds_lock_ = true;
  folder_ = folder;
  lock_device_ = found.device;
  lock_inode_ = found.inode;
  return true;
}

void FileReplacement::release_folder_lock() {
  if (!holds_lock_) return;
  holds_lock_ = false;
  folder_ = kNoFolder;
  std::vector<HeldFolder>& held = held_folders();
  for (auto entry = held.begin(); entry != held.end(); ++entry) {
    if (entry->device != lock_device_ || entry->inode != lock_inode_) continue;
    if (--entry->users == 0) {
      entry->disk->close_folder(entry->folder);
      held.erase(entry);
    }
    return;
  }
}

// Whether the target, resolved again under the lock, still ends in the
// folder that was locked.
bool FileReplacement::in_locked_folder() const {
  const std::string folder = folder_of(destination_);
  if (!holds_lock_) return folder == locked_folder_;
  const FileStatus found = disk_.host_file_status(folder.c_str());
  return found.kind == PathKind::kDirectory && found.device == lock_device_ &&
         found.inode == lock_inode_;
}

bool FileReplacement::resolve() {
  const std::optional<std::string> host = disk_.host_name(target_.c_str());
  if (!host) return false;
  std::string refused_link;
  const std::optional<std::string> followed = disk_.follow_links(*host, &refused_link);
  if (!followed) {
    failure_reason_ =
        refused_link.empty()
            ? "its link cannot be followed (a loop, too many links or a name too long)"
            : "the link " + refused_link +
                  " is not followed: it lies in a sticky folder that anyone may write, and "
                  "belongs to neither that folder's owner nor this user";
    return false;
  }
  destination_ = *followed;
  return true;
}

void FileReplacement::lock_together(std::initializer_list<FileReplacement*> files) {
  std::vector<FileReplacement*> pending;
  for (FileReplacement* file : files) {
    file->failure_reason_.clear();
    file->release_folder_lock();
    file->resolution_ = Resolution::kFailed;
    pending.push_back(file);
  }
  const auto drop_failed = [&pending](auto failed) { std::erase_if(pending, failed); };
  for (int attempt = 0; attempt <= kResolveAttempts; ++attempt) {
    drop_failed([](FileReplacement* file) {
      if (file->resolve()) return false;
      file->release_folder_lock();
      return true;
    });
    bool settled = attempt > 0;
    for (FileReplacement* file : pending) settled = settled && file->in_locked_folder();
    // Links that keep moving: the folder locked is still the one written.
    if (settled || attempt == kResolveAttempts) break;
    // Another run that needs two of these folders takes them in this order
    // too, so neither can hold one while it waits for the other.
    struct Wanted {
      unsigned long long device, inode;
      FileReplacement* file;
    };
    std::vector<Wanted> order;
    for (FileReplacement* file : pending) {
      file->release_folder_lock();
      file->locked_folder_ = folder_of(file->destination_);
      const FileStatus folder = file->disk_.host_file_status(file->locked_folder_.c_str());
      order.push_back({folder.device, folder.inode, file});
    }
    std::sort(order.begin(), order.end(), [](const Wanted& a, const Wanted& b) {
      return a.device != b.device ? a.device < b.device : a.inode < b.inode;
    });
    const Wanted* refused = nullptr;  // a folder another run kept locked: not waited for twice
    for (const Wanted& wanted : order) {
      FileReplacement& file = *wanted.file;
      if (refused != nullptr && refused->device == wanted.device &&
          refused->inode == wanted.inode) {
        file.failure_reason_ = refused->file->failure_reason_;
        file.locked_folder_.clear();
      } else if (!file.take_folder_lock(file.locked_folder_)) {
        file.locked_folder_.clear();
        refused = &wanted;
      }
    }
    drop_failed([](FileReplacement* file) { return file->locked_folder_.empty(); });
  }
  for (FileReplacement* file : pending) file->resolution_ = Resolution::kDone;
}

bool FileReplacement::open() {
  if (target_.empty()) return false;
  if (resolution_ == Resolution::kNotYet) lock_together({this});
  if (resolution_ == Resolution::kFailed) return false;
  previous_ = disk_.file_status_in(folder_, destination_.c_str());
  bool refused = previous_.kind == PathKind::kDirectory;
  if (!refused && !input_.empty() && previous_.kind != PathKind::kMissing) {
    const std::optional<std::string> input_name = disk_.host_name(input_.c_str());
    const FileStatus input =
        input_name ? disk_.host_file_status(input_name->c_str()) : FileStatus{};
    refused = input.kind != PathKind::kMissing && input.device == previous_.device &&
              input.inode == previous_.inode;
  }
  // A device or FIFO is no file to replace: it is written like any open for
  // writing would write it, and needs no lock.
  if (!refused && previous_.kind == PathKind::kFile && !previous_.regular) {
    release_folder_lock();
    file_ = disk_.open_in_place(destination_.c_str());
    in_place_ = file_ != nullptr;
    return in_place_;
  }
  if (!refused && previous_.kind == PathKind::kFile) {
    refused = !disk_.writable(folder_, destination_.c_str());
  }
  if (refused) {
    release_folder_lock();
    return false;
  }

  {
    // A signal between the creation and the record would leave the file.
    HeldSignals held;
    std::string name;
    file_ = disk_.create_beside(folder_, destination_.c_str(), &name);
    if (file_ != nullptr && !name.empty()) {
      temporary_ = name;
      temporary_number_ = note_temporary_file(folder_, temporary_.c_str());
    }
  }
  if (file_ == nullptr) {
    if (errno == EACCES || errno == EPERM) {
      failure_reason_ = "its folder does not allow new files";
    }
    release_folder_lock();
    return false;
  }
  if (disk_.adopt(file_, previous_) != 0) {
    abandon();
    return false;
  }
  return true;
}

bool FileReplacement::write(const void* data, std::size_t size, std::size_t count) {
  const std::size_t items = disk_.write(data, size, count, file_);
  written_ += static_cast<long>(items * size);
  return items == count;
}

long FileReplacement::tell() { return in_place_ ? written_ : disk_.tell(file_); }

bool FileReplacement::close() {
  // A device cannot be synced; what reached it is all there is.
  if (!in_place_ && disk_.sync(file_) != 0) return false;
  // A file of no name ends with its last descriptor: it stays open until
  // it is named.
  if (!in_place_ && temporary_.empty()) {
    closed_ = true;
    return true;
  }
  std::FILE* file = file_;
  file_ = nullptr;
  closed_ = disk_.close(file) == 0;
  return closed_;
}

// Gives a file of no name its name beside the target, and closes it.
bool FileReplacement::name_new_file() {
  if (!temporary_.empty()) return true;
  std::string name;
  if (disk_.give_name(file_, folder_, destination_.c_str(), &name) != 0) return false;
  temporary_ = name;
  std::FILE* file = file_;
  file_ = nullptr;
  return disk_.close(file) == 0;
}

void FileReplacement::forget_temporary() {
  forget_temporary_file(temporary_number_);
  temporary_number_ = -1;
  temporary_.clear();
}

bool FileReplacement::commit() { return commit_together({this}); }

bool FileReplacement::commit_together(std::initializer_list<FileReplacement*> files,
                                      const FileReplacement** failed) {
  const auto fail_with = [&files, failed](const FileReplacement* culprit) {
    if (failed != nullptr) *failed = culprit;
    for (FileReplacement* file : files) file->abandon();
    return false;
  };
  for (FileReplacement* file : files) {
    if (!file->in_place_ && !file->closed_) return fail_with(file);
  }
  // From the first name to the folder sync, a signal waits: it can neither
  // leave a named file behind nor cut the pair in two, and the status it
  // ends the run with tells whether the outputs were replaced.
  HeldSignals held;
  for (FileReplacement* file : files) {
    if (!file->in_place_ && !file->name_new_file()) return fail_with(file);
  }
  bool replaced_any = false;
  for (FileReplacement* file : files) {
    if (file->in_place_) continue;
    if (file->disk_.rename(file->folder_, file->temporary_.c_str(), file->destination_.c_str()) !=
        0) {
      if (replaced_any) note_output_in_place();
      return fail_with(file);
    }
    file->forget_temporary();
    replaced_any = true;
  }
  note_output_in_place();
  for (FileReplacement* file : files) {
    // The new files are complete and in place now; a folder that cannot be
    // synced only leaves the renames' survival of a power cut to the
    // system, so its result cannot make the run a failure any more.
    if (!file->in_place_) {
      (void)file->disk_.sync_folder(file->folder_, folder_of(file->destination_).c_str());
    }
  }
  for (FileReplacement* file : files) {
    file->release_folder_lock();
    file->resolution_ = Resolution::kNotYet;
  }
  return true;
}

void FileReplacement::abandon() {
  if (file_ != nullptr) {
    disk_.close(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    disk_.remove(folder_, temporary_.c_str());
    forget_temporary();
  }
  closed_ = false;
  release_folder_lock();
  resolution_ = Resolution::kNotYet;
}

}  // namespace platform
