/*
 * Starts helper programs with posix_spawn and reaps them by their ids. StartProgram builds a
 * null-terminated argv from the strings and points standard input at /dev/null. When asked, it
 * also sends standard output into a close-on-exec pipe and hands the read end back to the caller.
 * WaitForChild, EndedChild and DetachedChildren all go through WaitOnce, which retries waitpid
 * when interrupted and reduces its answer to running, ended or lost. EndDescriptor gives a pidfd
 * for poll-driven waiting where the system has the call.
 */
#include "platform/x11/child_processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace kel::platform::x11 {

namespace {

// Owns the file-action list for one spawn. It is destroyed only when init succeeded, and it cannot
// be copied, because a copy would destroy the same list twice.
class FileActions {
 public:
  FileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
  ~FileActions() {
    if (ok_) posix_spawn_file_actions_destroy(&actions_);
  }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;

  bool ok() const { return ok_; }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  bool ok_ = false;
};

enum class Waited { Running, Ended, Lost };

// waitpid for one child, going on after a signal. Lost: someone else reaped it.
Waited WaitOnce(pid_t child, int options, int* status) {
  for (;;) {
    const pid_t answer = waitpid(child, status, options);
    if (answer == child) return Waited::Ended;
    if (answer == 0) return Waited::Running;
    // Any other failure, such as ECHILD, ends the wait at once instead of looping.
    if (errno != EINTR) return Waited::Lost;
  }
}

}  // namespace

std::optional<pid_t> StartProgram(const std::string& program,
                                  const std::vector<std::string>& arguments, int* outputReadEnd) {
  FileActions actions;
  if (!actions.ok()) return std::nullopt;
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  int output[2] = {-1, -1};
  if (outputReadEnd != nullptr) {
    // With O_CLOEXEC neither pipe end stays open in the child, except the copy that dup2 makes
    // onto standard output, because dup2 clears the flag on its copy.
    if (pipe2(output, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_adddup2(actions.get(), output[1], STDOUT_FILENO);
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  // A name with no slash is searched on PATH through posix_spawnp. Any slash, as in ./tool or
  // /usr/bin/tool, means the path is used as it stands.
  const bool searchPath = program.find('/') == std::string::npos;
  const int failed =
      searchPath
          ? posix_spawnp(&child, program.c_str(), actions.get(), nullptr, argv.data(), environ)
          : posix_spawn(&child, program.c_str(), actions.get(), nullptr, argv.data(), environ);
  if (outputReadEnd != nullptr) {
    // The parent closes its write end whether or not the spawn worked, so the reader sees end of
    // file once the child closes its copy. The read end is handed back only on success.
    close(output[1]);
    if (failed != 0) {
      close(output[0]);
    } else {
      *outputReadEnd = output[0];
    }
  }
  if (failed != 0) return std::nullopt;
  return child;
}

int WaitForChild(pid_t child) {
  int status = 0;
  if (WaitOnce(child, 0, &status) != Waited::Ended) return -1;
  // Only a normal exit gives its status. A child ended by a signal, or one reaped elsewhere, gives
  // -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<int> EndedChild(pid_t child) {
  int status = 0;
  switch (WaitOnce(child, WNOHANG, &status)) {
    case Waited::Running:
      return std::nullopt;
    case Waited::Ended:
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    case Waited::Lost:
      break;
  }
  return -1;
}

// The pidfd is opened with no flags. A negative result, from a failed call or where the call is
// absent, means EndedChild must be polled instead.
int EndDescriptor(pid_t child) {
#ifdef SYS_pidfd_open
  // Through the system call itself: not every C library's header declares it for C++.
  return static_cast<int>(syscall(SYS_pidfd_open, child, 0));
#else
  return -1;
#endif
}

DetachedChildren::~DetachedChildren() {
  // Those still running are the system's to reap once we have gone.
  ReapFinished();
}

void DetachedChildren::ReapFinished() {
  // Only children still running are kept. Ended ones are reaped by this very wait, and lost ones
  // are dropped too, since no later wait would find them.
  std::erase_if(running_, [](pid_t child) {
    int status = 0;
    return WaitOnce(child, WNOHANG, &status) != Waited::Running;
  });
}

}  // namespace kel::platform::x11
