// The replacement lock is flock on the file's folder: renaming gives the file a new inode, so
// only something that outlives the rename can order the savers, and the folder leaves no lock
// file behind.
#include <fcntl.h>
#include <sys/file.h>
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

}  // namespace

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
