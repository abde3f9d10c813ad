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

// Flushes the folder's entries, so a rename into it survives a crash. Where the system keeps
// that with the file itself, it does nothing.
void FlushFolder(const std::filesystem::path& folder);

}  // namespace kel::platform
