#include "platform/x11/chooser_process.h"

#include <X11/Xlib.h>
#include <fcntl.h>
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
#include "platform/x11/chooser/chooser_dialogs.h"

namespace kel::platform::x11 {

namespace {

constexpr std::size_t kLongestAnswer = 64 * 1024;
// A helper that shows no window in this time is taken for hung.
constexpr std::int64_t kTimeToShowMs = 10'000;
constexpr std::int64_t kTimeToStopMs = 1'000;
// How often the helper's end is looked for where the system gives no descriptor for it.
constexpr std::int64_t kEndCheckMs = 100;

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
    case SelectionRequest:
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
    if (XFilterEvent(&event, None)) continue;
    if (PassesWhileModal(event.type)) connection.Dispatch(event);
  }
  XFlush(display);
}

// Reads what the helper has written so far, keeping up to a bound; false at the end of its
// output. A helper that never stops writing is read a little at a time, between the loop's
// other work.
bool ReadAvailable(int output, std::string& said) {
  for (int chunk = 0; chunk < 16; ++chunk) {
    char buffer[4096];
    const ssize_t count = read(output, buffer, sizeof buffer);
    if (count > 0) {
      const std::size_t room = kLongestAnswer - std::min(said.size(), kLongestAnswer);
      said.append(buffer, std::min(static_cast<std::size_t>(count), room));
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
  return true;
}

std::string Hex(Pixel colour) {
  char text[8];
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
  fcntl(output, F_SETFL, O_NONBLOCK);
  const int ended = EndDescriptor(*child);
  const std::int64_t started = os.NowMs();
  std::string said;
  // Once the helper is asked to stop (no window in time, or we are asked to quit), it counts as
  // cancelled, and is killed outright when it has not gone a second later.
  std::optional<std::int64_t> killAt;
  std::optional<int> status;
  // The helper's end, not the end of its output, ends the wait: a child it leaves behind may
  // hold the output open for good.
  while (!(status = EndedChild(*child))) {
    PumpModalEvents(connection);
    const std::int64_t now = os.NowMs();
    const bool shown = said.starts_with(chooser::kShownLine);
    const int termination = killAt ? -1 : posix::TerminationDescriptor();
    std::optional<std::int64_t> wake = timers != nullptr ? timers->NextDeadline() : std::nullopt;
    const auto wakeBy = [&](std::int64_t at) { wake = wake ? std::min(*wake, at) : at; };
    if (!shown && !killAt) wakeBy(started + kTimeToShowMs);
    if (killAt) wakeBy(*killAt);
    if (ended < 0) wakeBy(now + kEndCheckMs);
    pollfd watched[4] = {{output, POLLIN, 0},
                         {ConnectionNumber(connection.display()), POLLIN, 0},
                         {termination, POLLIN, 0},
                         {ended, POLLIN, 0}};
    const int timeout =
        wake ? static_cast<int>(std::clamp<std::int64_t>(*wake - now, 0, 1000)) : -1;
    if (poll(watched, 4, timeout) < 0 && errno != EINTR) break;
    // As under the system's own modal choosers, timers tick on (a button's pointer poll).
    if (timers != nullptr) {
      if (const auto due = timers->NextDeadline(); due && os.NowMs() >= *due) {
        timers->RunDueTimers(os.NowMs());
      }
    }
    if (watched[0].revents != 0 && !ReadAvailable(output, said)) {
      close(output);
      output = -1;
    }
    // Asked to quit: the chooser goes first, and the loop hears the request afterwards.
    const bool quit = termination >= 0 && watched[2].revents != 0;
    const bool neverShown =
        !said.starts_with(chooser::kShownLine) && !killAt && os.NowMs() >= started + kTimeToShowMs;
    if (quit || neverShown) {
      kill(*child, SIGTERM);
      killAt = os.NowMs() + kTimeToStopMs;
    } else if (killAt && os.NowMs() >= *killAt) {
      kill(*child, SIGKILL);
    }
  }
  if (output >= 0) {
    ReadAvailable(output, said);
    close(output);
  }
  if (ended >= 0) close(ended);
  if (!status) {
    kill(*child, SIGKILL);
    WaitForChild(*child);
    return std::nullopt;
  }
  if (killAt || status != 0 || !said.starts_with(chooser::kShownLine)) return std::nullopt;
  return said.substr(chooser::kShownLine.size());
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
  if (answer.size() != 6) return std::nullopt;
  Pixel colour = 0;
  const auto [end, error] = std::from_chars(answer.data(), answer.data() + 6, colour, 16);
  if (error != std::errc() || end != answer.data() + 6) return std::nullopt;
  return colour;
}

}  // namespace kel::platform::x11
