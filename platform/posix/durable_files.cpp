// The replacement lock is flock on the file's folder: renaming gives the file a new inode, so
// only something that outlives the rename can order the savers, and the folder leaves no lock
// file behind.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/durable_files.h"

namespace kel::platform {

namespace {

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Whether a user other than us (and other than the administrator, who may do anything anyway)
// may add, remove or rename the folder's entries: its owner always (the owner may change the
// folder's permissions too), its group when that is not our own, and anyone when everyone may
// write. The sticky bit keeps the latter two to their own entries.
bool OthersMayChange(const struct stat& folder) {
  if (folder.st_uid != geteuid() && folder.st_uid != 0) return true;
  if ((folder.st_mode & S_ISVTX) != 0) return false;
  return (folder.st_gid != getegid() && (folder.st_mode & S_IWGRP) != 0) ||
         (folder.st_mode & S_IWOTH) != 0;
}

}  // namespace

bool NoOtherUserSteers(const std::filesystem::path& name) {
  struct stat entry {};
  if (lstat(name.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode) && entry.st_uid != geteuid()) {
    return false;
  }
  struct stat folder {};
  // A folder that is not there yet is not anyone's to change.
  if (stat(FolderOf(name).c_str(), &folder) != 0) return true;
  return !OthersMayChange(folder);
}

bool MayWriteFile(const std::filesystem::path& file) {
  struct stat entry {};
  if (stat(file.c_str(), &entry) != 0) return errno == ENOENT;
  // The administrator may write anything; a file marked read-only for everyone stays so.
  if (geteuid() == 0) return (entry.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  return faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

ReplaceLock::ReplaceLock(const std::filesystem::path& file) {
  const int folder = open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  handle_ = folder;
  int result = 0;
  do {
    result = flock(folder, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  held_ = result == 0;
}

ReplaceLock::~ReplaceLock() {
  // Closing the folder lets go of the lock.
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool CreateFileDurably(const std::filesystem::path& file, std::string_view bytes) {
  const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return false;
  const bool written = WriteAll(descriptor, bytes) && fsync(descriptor) == 0;
  const bool closed = close(descriptor) == 0;
  if (written && closed) return true;
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  return false;
}

void FlushFolder(const std::filesystem::path& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

}  // namespace kel::platform
