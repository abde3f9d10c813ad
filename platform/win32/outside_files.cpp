// A name may stand for a pipe or a device on Windows too (\\.\pipe\..., CON): only what opens as
// a disk file counts. Opening a busy pipe fails at once rather than waiting.
#include <windows.h>

#include "platform/outside_files.h"

namespace kel::platform {

namespace {

class OpenedFile {
 public:
  explicit OpenedFile(const std::filesystem::path& file)
      : handle_(CreateFileW(file.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {}
  ~OpenedFile() {
    if (Opened()) CloseHandle(handle_);
  }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  bool Opened() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE handle() const { return handle_; }
  // A folder does not open without backup semantics, so a disk file is a regular file.
  bool Regular() const { return GetFileType(handle_) == FILE_TYPE_DISK; }

 private:
  HANDLE handle_;
};

}  // namespace

OutsideFileBytes ReadOutsideFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  const OpenedFile opened(file);
  if (!opened.Opened()) return OutsideFileProblem::Unreadable;
  if (!opened.Regular()) return OutsideFileProblem::NoRegularFile;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(opened.handle(), &size)) return OutsideFileProblem::Unreadable;
  if (static_cast<std::uintmax_t>(size.QuadPart) > maxBytes) return OutsideFileProblem::TooLarge;
  std::string bytes;
  char chunk[65536];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(opened.handle(), chunk, sizeof chunk, &read, nullptr)) {
      return OutsideFileProblem::Unreadable;
    }
    if (read == 0) break;
    bytes.append(chunk, read);
    if (bytes.size() > maxBytes) return OutsideFileProblem::TooLarge;
  }
  return bytes;
}

bool OpensAsRegularFile(const std::filesystem::path& file) {
  const OpenedFile opened(file);
  return opened.Opened() && opened.Regular();
}

}  // namespace kel::platform
