#include "platform/posix/termination.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace kel::platform::posix {

namespace {

int pipeEnds[2] = {-1, -1};

void OnTerminate(int) {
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
  if (pipeEnds[0] < 0) return false;
  char buffer[16];
  bool requested = false;
  while (read(pipeEnds[0], buffer, sizeof buffer) > 0) requested = true;
  return requested;
}

}  // namespace kel::platform::posix
