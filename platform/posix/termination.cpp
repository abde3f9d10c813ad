#include "platform/posix/termination.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace kel::platform::posix {

namespace {

int pipeEnds[2] = {-1, -1};
// Read on every pass of a loop without a system call, so a request is heard however busy the
// loop is; the pipe only wakes a loop that sleeps.
volatile std::sig_atomic_t requested = 0;

void OnTerminate(int) {
  requested = 1;
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
  errno = saved;
}

}  // namespace

void CatchTermination() {
  if (pipeEnds[0] >= 0) return;
  if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  // Ctrl+C in a terminal and a closed terminal end the run the same way, so the pointer comes
  // back and the music is closed.
  for (const int caught : {SIGTERM, SIGINT, SIGHUP}) sigaction(caught, &action, nullptr);
}

int TerminationDescriptor() {
  return pipeEnds[0];
}

bool TakeTerminationRequest() {
  if (pipeEnds[0] < 0 || requested == 0) return false;
  requested = 0;
  char buffer[16];
  while (read(pipeEnds[0], buffer, sizeof buffer) > 0) {
  }
  return true;
}

}  // namespace kel::platform::posix
