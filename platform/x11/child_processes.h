// Programs the port starts: by an argument vector, never through a shell, and always waited
// for, so none is left behind as a zombie. Only our own children are waited for, by their
// ids, so a signal handler or a library that reaps its own children is never disturbed.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace kel::platform::x11 {

// Starts `program` with `arguments` (argv[1..]); a bare name is looked up on PATH. The child's
// standard input reads nothing. nullopt when it cannot be started.
std::optional<pid_t> StartProgram(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  int* outputReadEnd = nullptr);

// Children that run on their own: checked without waiting, each time the loop goes round.
class DetachedChildren {
 public:
  ~DetachedChildren();
  void Add(pid_t child) { running_.push_back(child); }
  void ReapFinished();
  bool Empty() const { return running_.empty(); }

 private:
  std::vector<pid_t> running_;
};

// Waits for one child to end and tells its exit status (-1 for a child ended by a signal).
int WaitForChild(pid_t child);

// The exit status of a child that has ended, which is reaped then; nullopt while it runs.
std::optional<int> EndedChild(pid_t child);

// A descriptor that becomes readable when the child ends, to close when done; -1 where the
// system has none (then EndedChild is asked now and again).
int EndDescriptor(pid_t child);

}  // namespace kel::platform::x11
