// O_NONBLOCK keeps the open of a pipe without a writer (or of a device) from waiting; on a
// regular file it changes nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/outside_files.h"

namespace kel::platform {

namespace {

// An open regular file, closed when this goes.
class OpenedFile {
 public:
  explicit OpenedFile(const std::filesystem::path& file)
      : descriptor_(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {}
  ~OpenedFile() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  int descriptor() const { return descriptor_; }
  // What was opened, not what the name names now.
  bool Regular(struct stat& status) const {
    return fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode);
  }

 private:
  int descriptor_;
};

}  // namespace

OutsideFileBytes ReadOutsideFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  const OpenedFile opened(file);
  if (opened.descriptor() < 0) return OutsideFileProblem::Unreadable;
  struct stat status {};
  if (!opened.Regular(status)) return OutsideFileProblem::NoRegularFile;
  if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) return OutsideFileProblem::TooLarge;
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t filled = 0;
  // The file may grow while it is read: never past the limit.
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() > maxBytes) return OutsideFileProblem::TooLarge;
      bytes.resize(bytes.size() + 4096);
    }
    const ssize_t read = ::read(opened.descriptor(), bytes.data() + filled, bytes.size() - filled);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) return OutsideFileProblem::Unreadable;
    if (read == 0) break;
    filled += static_cast<std::size_t>(read);
  }
  if (filled > maxBytes) return OutsideFileProblem::TooLarge;
  bytes.resize(filled);
  return bytes;
}

bool OpensAsRegularFile(const std::filesystem::path& file) {
  const OpenedFile opened(file);
  struct stat status {};
  return opened.descriptor() >= 0 && opened.Regular(status);
}

}  // namespace kel::platform
