// What replacing the settings file safely needs from the OS: a lock that other programs saving
// the same file respect, a new file whose bytes are on the disk before it is renamed into
// place, and a folder whose rename is on the disk too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace kel::platform {

// An exclusive advisory lock guarding the replacement of one file, held while this lives.
// Waits for another holder to let go. Every program that replaces the file takes it first.
class ReplaceLock {
 public:
  explicit ReplaceLock(const std::filesystem::path& file);
  ~ReplaceLock();
  ReplaceLock(const ReplaceLock&) = delete;
  ReplaceLock& operator=(const ReplaceLock&) = delete;

  bool Held() const { return held_; }

 private:
  std::intptr_t handle_ = -1;
  bool held_ = false;
};

// Creates the file, which must not exist yet, writes the bytes and flushes them to the disk.
// A partly written file is removed again.
bool CreateFileDurably(const std::filesystem::path& file, std::string_view bytes);

// The same for a file that will replace `model`: before it holds a byte, it takes the model's
// owner, group, permissions and access list, so that the replaced file stays its user's (a save
// by the administrator for the user) and no one else reads it meanwhile. False, and no file,
// when one of them cannot be given: a user saving a file of another user or group. On Windows
// the file takes its folder's access list, as every new file there does.
bool CreateFileLike(const std::filesystem::path& file, std::string_view bytes,
                    const std::filesystem::path& model);

// Puts the bytes at the name through a new file beside it, renamed over the name. What stood
// there is replaced only when it was a regular file and is never followed: a link planted in its
// place (in a folder other users share) is refused, and it and the file it names stay as they
// are. Nothing is flushed to the disk: for files that can be made again (recorded frames).
enum class PlaceResult {
  Placed,
  NotAFile,  // a link, a folder, a pipe or a device stands at the name
  Failed,    // errno says why (a full disk)
};
PlaceResult PlaceFile(const std::filesystem::path& file, std::string_view bytes);

// Whether a file may be written through this name without another user choosing where the
// bytes go: a symbolic link must be our own, and its folder must let no other user swap its
// entries (a folder others may write to counts only with the sticky bit). A name that is no
// link is judged by its folder alone. Always true on Windows, where making a link takes a
// privilege and who may change a folder is its access list's business.
bool NoOtherUserSteers(const std::filesystem::path& name);

// Whether the user may write to this existing file, going by its permissions: a file marked
// read-only stays so, even for an administrator. True for a file that does not exist.
bool MayWriteFile(const std::filesystem::path& file);

// Flushes the folder's entries, so a rename into it survives a crash. Where the system keeps
// that with the file itself, it does nothing.
void FlushFolder(const std::filesystem::path& folder);

}  // namespace kel::platform
