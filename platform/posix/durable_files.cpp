// The replacement lock is flock on the file's folder: renaming gives the file a new inode, so
// only something that outlives the rename can order the savers, and the folder leaves no lock
// file behind.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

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

namespace {

// The access list beyond the permission bits, where the file system keeps one.
constexpr const char* kAccessList = "system.posix_acl_access";

// Gives the open file the model's access list; true when the model has none or the file
// system keeps none.
bool CopyAccessList(const std::filesystem::path& model, int descriptor) {
  std::vector<char> list(256);
  for (;;) {
    const ssize_t size = getxattr(model.c_str(), kAccessList, list.data(), list.size());
    if (size >= 0) {
      return fsetxattr(descriptor, kAccessList, list.data(), static_cast<std::size_t>(size), 0) ==
             0;
    }
    if (errno == ENODATA || errno == ENOTSUP) return true;
    if (errno != ERANGE) return false;
    const ssize_t needed = getxattr(model.c_str(), kAccessList, nullptr, 0);
    if (needed < 0) return false;
    list.resize(static_cast<std::size_t>(needed) + 1);
  }
}

// Owner and group first: changing them drops the set-id bits, which the mode then gives back.
bool TakeOwnerAndMode(const std::filesystem::path& model, int descriptor) {
  struct stat wanted {};
  struct stat made {};
  if (stat(model.c_str(), &wanted) != 0 || fstat(descriptor, &made) != 0) return false;
  if (made.st_uid != wanted.st_uid || made.st_gid != wanted.st_gid) {
    if (fchown(descriptor, wanted.st_uid, wanted.st_gid) != 0 || fstat(descriptor, &made) != 0) {
      return false;
    }
  }
  // Asked only when it differs: a file system without permissions of its own (FAT) refuses to
  // change them, and gives the new file the old one's already.
  constexpr mode_t kPermissions = 07777;
  if ((made.st_mode & kPermissions) != (wanted.st_mode & kPermissions) &&
      fchmod(descriptor, wanted.st_mode & kPermissions) != 0) {
    return false;
  }
  return CopyAccessList(model, descriptor);
}

bool CreateAndWrite(const std::filesystem::path& file, std::string_view bytes,
                    const std::filesystem::path* model) {
  // Only the saver can read the new file until it has the model's permissions.
  const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              model != nullptr ? 0600 : 0666);
  if (descriptor < 0) return false;
  const bool written = (model == nullptr || TakeOwnerAndMode(*model, descriptor)) &&
                       WriteAll(descriptor, bytes) && fsync(descriptor) == 0;
  const bool closed = close(descriptor) == 0;
  if (written && closed) return true;
  const int why = errno;
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  errno = why;
  return false;
}

}  // namespace

bool CreateFileDurably(const std::filesystem::path& file, std::string_view bytes) {
  return CreateAndWrite(file, bytes, nullptr);
}

bool CreateFileLike(const std::filesystem::path& file, std::string_view bytes,
                    const std::filesystem::path& model) {
  return CreateAndWrite(file, bytes, &model);
}

PlaceResult PlaceFile(const std::filesystem::path& file, std::string_view bytes) {
  struct stat standing {};
  if (lstat(file.c_str(), &standing) == 0 && !S_ISREG(standing.st_mode)) {
    return PlaceResult::NotAFile;
  }
  // A name of our own beside it: created new, never through a link. Should another user swap a
  // link in after the look above, the rename replaces the link itself, never what it names.
  static unsigned counter = 0;
  std::filesystem::path temporary;
  int descriptor = -1;
  for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
    temporary = file;
    temporary += ".part-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    descriptor =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno != EEXIST) return PlaceResult::Failed;
  }
  if (descriptor < 0) return PlaceResult::Failed;
  const bool written = WriteAll(descriptor, bytes);
  int why = errno;
  const bool closed = close(descriptor) == 0;
  if (written && !closed) why = errno;
  if (written && closed && rename(temporary.c_str(), file.c_str()) == 0) return PlaceResult::Placed;
  if (written && closed) why = errno;
  unlink(temporary.c_str());
  errno = why;
  return PlaceResult::Failed;
}

void FlushFolder(const std::filesystem::path& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

}  // namespace kel::platform
