/*
 * Runs the chooser helper and waits for its answer while keeping our own windows alive. RunChooser
 * starts the helper with its standard output on a pipe, then loops. Each round it dispatches only
 * drawing and window events, polls the pipe, the X connection and a termination descriptor, and
 * runs due timers, reading what the helper prints until end of file. It then reaps the helper and
 * returns the text only on a zero exit with no termination request. The argument builders and
 * ParseChosenColour are the two ends of the text exchanged with the helper.
 */
#include "platform/x11/chooser_process.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>

#include "platform/folders.h"
#include "platform/posix/termination.h"
#include "platform/x11/child_processes.h"

namespace kel::platform::x11 {

namespace {

// Once this much has been collected, further output is read and dropped, so the pipe keeps
// draining and the helper never blocks on a full pipe.
constexpr std::size_t kLongestAnswer = 64 * 1024;

// What our windows still hear while the chooser is up: drawing and window changes, never
// input, and no close box either.
bool PassesWhileModal(int type) {
  switch (type) {
    case Expose:
    case GraphicsExpose:
    case NoExpose:
    case ConfigureNotify:
    case MapNotify:
    case UnmapNotify:
    case ReparentNotify:
    case DestroyNotify:
    case FocusIn:
    case FocusOut:
    case PropertyNotify:
      return true;
    default:
      return false;
  }
}

void PumpModalEvents(Connection& connection) {
  Display* display = connection.display();
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    // Events that an input method's filter takes are not dispatched.
    if (XFilterEvent(&event, None)) continue;
    // Input and any other type not listed is read off the queue and discarded, not kept.
    if (PassesWhileModal(event.type)) connection.Dispatch(event);
  }
  XFlush(display);
}

std::string Hex(Pixel colour) {
  char text[8];
  // Only the low 24 bits are printed, as six upper-case hex digits.
  std::snprintf(text, sizeof text, "%06X", colour & 0xFFFFFF);
  return text;
}

}  // namespace

std::optional<std::string> RunChooser(Connection& connection, Platform& os, LoopClient* timers,
                                      const std::vector<std::string>& arguments) {
  const std::string program = (DefaultProgramFolder() / kChooserProgram).string();
  int output = -1;
  const std::optional<pid_t> child = StartProgram(program, arguments, &output);
  if (!child) return std::nullopt;
  std::string answer;
  bool stopped = false;
  for (bool reading = true; reading;) {
    PumpModalEvents(connection);
    // Once SIGTERM has been sent, the termination descriptor is left out of the poll, so its
    // pending request no longer wakes the loop while the helper ends.
    const int termination = stopped ? -1 : posix::TerminationDescriptor();
    pollfd watched[3] = {{output, POLLIN, 0},
                         {ConnectionNumber(connection.display()), POLLIN, 0},
                         {termination, POLLIN, 0}};
    const std::optional<std::int64_t> deadline =
        timers != nullptr ? timers->NextDeadline() : std::nullopt;
    const int timeout =
        deadline ? static_cast<int>(std::clamp<std::int64_t>(*deadline - os.NowMs(), 0, 1000)) : -1;
    // An interrupted poll goes round again; any other failure leaves the loop.
    if (poll(watched, termination >= 0 ? 3 : 2, timeout) < 0 && errno != EINTR) break;
    // As under the system's own modal choosers, timers tick on (a button's pointer poll).
    if (deadline && os.NowMs() >= *deadline) timers->RunDueTimers(os.NowMs());
    if (watched[0].revents != 0) {
      char buffer[4096];
      const ssize_t count = read(output, buffer, sizeof buffer);
      // The loop stops only at end of file or on a read error other than EINTR or EAGAIN.
      if (count > 0 && answer.size() < kLongestAnswer) {
        answer.append(buffer, static_cast<std::size_t>(count));
      } else if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) {
        reading = false;
      }
    }
    // Asked to quit: the chooser goes first, and the loop hears the request afterwards.
    if (termination >= 0 && watched[2].revents != 0) {
      // This happens at most once, because stopped then drops the descriptor from the poll.
      kill(*child, SIGTERM);
      stopped = true;
    }
  }
  close(output);
  // The helper is reaped after its pipe is closed, so it is not left as a zombie.
  const int status = WaitForChild(*child);
  // Any nonzero exit, including a cancel, or a termination request gives nullopt even when some
  // text was read.
  if (status != 0 || stopped) return std::nullopt;
  return answer;
}

std::vector<std::string> ColourChooserArguments(const ColourChooserRequest& request) {
  std::vector<std::string> arguments{"colour", std::to_string(request.owner)};
  for (const Pixel preset : request.presets) arguments.push_back(Hex(preset));
  return arguments;
}

std::vector<std::string> OpenFileChooserArguments(const OpenFileRequest& request) {
  return {"open", std::to_string(request.owner), request.title, request.filterDescription,
          request.filterPatterns};
}

std::optional<Pixel> ParseChosenColour(const std::string& answer) {
  // Exactly six hex digits are required: "FF8040" parses to 0xFF8040, while a sign, a space or a
  // trailing newline makes parsing fail.
  if (answer.size() != 6) return std::nullopt;
  Pixel colour = 0;
  const auto [end, error] = std::from_chars(answer.data(), answer.data() + 6, colour, 16);
  if (error != std::errc() || end != answer.data() + 6) return std::nullopt;
  return colour;
}

}  // namespace kel::platform::x11
