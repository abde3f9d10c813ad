// The replacement lock is LockFileEx on "<file>.lock" beside the file: a rename gives the file
// itself a new identity, and a folder cannot be locked by range. The lock file stays, empty.
#include <windows.h>

#include <cerrno>
#include <climits>
#include <string>
#include <system_error>

#include "platform/durable_files.h"

namespace kel::platform {

namespace {

HANDLE AsHandle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    // Writes in chunks of at most 1 GiB so each size fits a DWORD. A write that reports zero bytes
    // counts as failure, so the loop cannot spin.
    constexpr std::size_t kLargest = std::size_t{1} << 30;
    const DWORD chunk = static_cast<DWORD>(bytes.size() < kLargest ? bytes.size() : kLargest);
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

ReplaceLock::ReplaceLock(const std::filesystem::path& file) {
  std::filesystem::path lockFile = file;
  lockFile += L".lock";
  // OPEN_ALWAYS creates the lock file when it is absent and opens it otherwise. Sharing read,
  // write and delete lets every process open it, so only the range lock excludes.
  const HANDLE handle = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  OVERLAPPED whole{};
  // Locks the widest range, MAXDWORD in both halves from offset 0. Without
  // LOCKFILE_FAIL_IMMEDIATELY this waits until no other holder remains.
  held_ = LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole) != FALSE;
}

ReplaceLock::~ReplaceLock() {
  if (handle_ == -1) return;
  if (held_) {
    OVERLAPPED whole{};
    UnlockFileEx(AsHandle(handle_), 0, MAXDWORD, MAXDWORD, &whole);
  }
  CloseHandle(AsHandle(handle_));
}

bool CreateFileDurably(const std::filesystem::path& file, std::string_view bytes) {
  // CREATE_NEW fails when the file exists, so an existing file is never overwritten.
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool written = WriteAll(handle, bytes) && FlushFileBuffers(handle);
  const bool closed = CloseHandle(handle) != FALSE;
  if (written && closed) return true;
  // A file that could not be fully written, flushed or closed is deleted rather than left partial.
  DeleteFileW(file.c_str());
  return false;
}

bool CreateFileLike(const std::filesystem::path& file, std::string_view bytes,
                    const std::filesystem::path&) {
  return CreateFileDurably(file, bytes);
}

PlaceResult PlaceFile(const std::filesystem::path& file, std::string_view bytes) {
  const DWORD standing = GetFileAttributesW(file.c_str());
  if (standing != INVALID_FILE_ATTRIBUTES &&
      (standing & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return PlaceResult::NotAFile;
  }
  std::filesystem::path temporary = file;
  temporary += L".part-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EIO;
    return PlaceResult::Failed;
  }
  const bool written = WriteAll(handle, bytes);
  // The error is read before CloseHandle can change it. A full disk then maps to ENOSPC and
  // anything else to EIO.
  const DWORD why = GetLastError();
  const bool closed = CloseHandle(handle) != FALSE;
  if (written && closed &&
      MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE) {
    return PlaceResult::Placed;
  }
  DeleteFileW(temporary.c_str());
  errno = why == ERROR_DISK_FULL || why == ERROR_HANDLE_DISK_FULL ? ENOSPC : EIO;
  return PlaceResult::Failed;
}

bool NoOtherUserSteers(const std::filesystem::path&) {
  return true;
}

bool MayWriteFile(const std::filesystem::path& file) {
  const DWORD attributes = GetFileAttributesW(file.c_str());
  // A missing file or folder counts as writable, since it can be created. Any other failure to
  // read the attributes counts as not writable.
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD why = GetLastError();
    return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND;
  }
  return (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

void FlushFolder(const std::filesystem::path&) {
  // NTFS records the rename in its journal with the file; a folder cannot be flushed here.
}

}  // namespace kel::platform
