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
