/*
 * Owns the client connection to the Wayland compositor. Open connects through WAYLAND_DISPLAY and
 * binds the globals it uses as the registry announces them. It fails with a reason unless a layer
 * shell, a compositor and shared memory are offered. Outputs and seats are created and dropped as
 * their globals come and go, and a watcher hears of outputs that are described or removed. Pump,
 * DispatchUntil and Wait dispatch the display's event queue and flush requests.
 */
#include "platform/wayland/wayland_connection.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/posix/clock.h"
#include "platform/wayland/idle_watch.h"
#include "platform/wayland/layer_shell_protocol.h"
#include "platform/wayland/seat.h"
#include "viewporter-client.h"
#include "wlr-screencopy-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"

namespace kel::platform::wayland {

namespace {

// How long the compositor may take to answer the first round trips.
constexpr std::int64_t kFirstAnswerMs = 2000;

// Binds at the lower of the offered and the wanted version: offered 6 and wanted 4 binds version
// 4, while offered 2 and wanted 4 binds version 2.
template <typename Proxy>
Proxy* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
            std::uint32_t offered, std::uint32_t wanted) {
  return static_cast<Proxy*>(
      wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

}  // namespace

// WAYLAND_DISPLAY is checked here only to give a clear reason, since wl_display_connect(nullptr)
// reads the same variable. On any failure whyNot receives the reason, and releasing the partly
// built connection tears down whatever was bound.
std::shared_ptr<WaylandConnection> WaylandConnection::Open(InputSink& input, std::string& whyNot) {
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  if (socket == nullptr || *socket == '\0') {
    whyNot = "WAYLAND_DISPLAY is not set";
    return nullptr;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    whyNot = std::string("no Wayland compositor answers at ") + socket;
    return nullptr;
  }
  // The registry listener is given the raw pointer, so the object has to outlive the registry,
  // which its destructor destroys.
  auto connection =
      std::shared_ptr<WaylandConnection>(new WaylandConnection(display, socket, input));
  static const wl_registry_listener listener = {
      .global = &WaylandConnection::OnGlobal, .global_remove = &WaylandConnection::OnGlobalRemove};
  connection->registry_ = wl_display_get_registry(display);
  wl_registry_add_listener(connection->registry_, &listener, connection.get());
  // If this fails, a broken connection reports the compositor's error, and a timeout reports how
  // long the wait was.
  if (!connection->LearnGlobalsWithin(kFirstAnswerMs)) {
    whyNot = connection->broken()
                 ? connection->WhyBroken()
                 : std::string("the compositor at ") + socket + " does not answer (waited " +
                       std::to_string(kFirstAnswerMs / 1000) + " s)";
    return nullptr;
  }
  // Seats announced after this point are created with atStart false.
  connection->opened_ = true;
  const Globals& globals = connection->globals_;
  // The layer shell is checked first, so a compositor lacking it is reported as such even when
  // other globals are missing too.
  if (globals.layerShell == nullptr) {
    whyNot =
        std::string("the compositor at ") + socket + " offers no layer shell (zwlr_layer_shell_v1)";
    return nullptr;
  }
  if (globals.compositor == nullptr || globals.shm == nullptr) {
    whyNot = std::string("the compositor at ") + socket + " offers no shared-memory surfaces";
    return nullptr;
  }
  return connection;
}

WaylandConnection::WaylandConnection(wl_display* display, std::string socket, InputSink& input)
    : display_(display),
      socket_(std::move(socket)),
      input_(input),
      idle_(std::make_unique<IdleNotifier>()) {}

// The answered flag lives in this stack frame. The callback is destroyed before returning,
// including on timeout, so a late answer is never delivered to it.
bool WaylandConnection::RoundTripBy(std::int64_t deadlineMs) {
  static const wl_callback_listener listener = {
      .done = [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
  bool answered = false;
  wl_callback* callback = wl_display_sync(display_);
  wl_callback_add_listener(callback, &listener, &answered);
  DispatchUntil([&] { return answered; }, deadlineMs);
  wl_callback_destroy(callback);
  return answered;
}

// Both round trips share one deadline, so the whole wait is bounded by timeoutMs rather than twice
// that.
bool WaylandConnection::LearnGlobalsWithin(std::int64_t timeoutMs) {
  const std::int64_t deadline = posix::SteadyMilliseconds() + timeoutMs;
  // The globals first, then what the outputs and seats say about themselves.
  return RoundTripBy(deadline) && RoundTripBy(deadline);
}

// wl_display_get_error gives an errno value, which is 0 while the connection works; it is appended
// only when it is not zero.
std::string WaylandConnection::WhyBroken() const {
  const int error = wl_display_get_error(display_);
  return "the Wayland compositor at " + socket_ + " went away" +
         (error != 0 ? std::string(" (") + std::strerror(error) + ")" : std::string());
}

// Seats and outputs go first, while the display they were created on is still connected. The
// globals follow, and the queued destroy requests are flushed before disconnecting.
WaylandConnection::~WaylandConnection() {
  seats_.clear();
  idle_.reset();
  outputs_.clear();
  if (globals_.screencopy != nullptr) zwlr_screencopy_manager_v1_destroy(globals_.screencopy);
  if (globals_.layerShell != nullptr) {
    // Versions of the layer shell older than this have no destroy request, so only the local proxy
    // is freed.
    if (zwlr_layer_shell_v1_get_version(globals_.layerShell) >=
        ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION) {
      zwlr_layer_shell_v1_destroy(globals_.layerShell);
    } else {
      wl_proxy_destroy(reinterpret_cast<wl_proxy*>(globals_.layerShell));
    }
  }
  if (globals_.viewporter != nullptr) wp_viewporter_destroy(globals_.viewporter);
  if (globals_.xdgOutputs != nullptr) zxdg_output_manager_v1_destroy(globals_.xdgOutputs);
  if (globals_.shm != nullptr) wl_shm_destroy(globals_.shm);
  if (globals_.compositor != nullptr) wl_compositor_destroy(globals_.compositor);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  wl_display_flush(display_);
  wl_display_disconnect(display_);
}

// Each interface is bound once, and a second global of the same kind is ignored. Outputs and seats
// are the exception: each of them gets its own object.
void WaylandConnection::OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                                 const char* interface, std::uint32_t version) {
  auto& self = *static_cast<WaylandConnection*>(data);
  Globals& globals = self.globals_;
  const auto is = [interface](const wl_interface& known) {
    return std::strcmp(interface, known.name) == 0;
  };
  // Damage in buffer pixels needs version 4 of the compositor.
  if (is(wl_compositor_interface) && version >= 4 && globals.compositor == nullptr) {
    // A compositor below version 4 is skipped, which leaves compositor null, and Open then reports
    // that no shared-memory surfaces are offered.
    globals.compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
  } else if (is(wl_shm_interface) && globals.shm == nullptr) {
    globals.shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (is(zwlr_layer_shell_v1_interface) && globals.layerShell == nullptr) {
    globals.layerShell =
        Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 4);
  } else if (is(zwlr_screencopy_manager_v1_interface) && globals.screencopy == nullptr) {
    // Version 3 is the highest asked for. From that version, frames end their buffer list with
    // buffer_done, which Copy handles.
    globals.screencopy = Bind<zwlr_screencopy_manager_v1>(
        registry, name, &zwlr_screencopy_manager_v1_interface, version, 3);
  } else if (is(wp_viewporter_interface) && globals.viewporter == nullptr) {
    globals.viewporter = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
  } else if (is(zxdg_output_manager_v1_interface) && globals.xdgOutputs == nullptr) {
    globals.xdgOutputs =
        Bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 3);
    // Outputs announced before the manager learn their logical place from it too.
    for (auto& output : self.outputs_) output->UseXdgOutputs(globals.xdgOutputs);
  } else if (is(wl_output_interface) && version >= 2) {
    // Version 2 is the first that says when a description is complete.
    self.AddOutput(name, version);
  } else if (self.idle_->Bind(registry, name, interface, version)) {
    // Seats watched through the older protocol change to the standard one when it comes.
    for (auto& seat : self.seats_) seat->WatchIdle(*self.idle_);
  } else if (is(wl_seat_interface)) {
    // A seat gets atStart true only while Open's first round trips run, because opened_ is still
    // false then.
    self.seats_.push_back(
        std::make_unique<Seat>(Bind<wl_seat>(registry, name, &wl_seat_interface, version, 5), name,
                               self.input_, self.display_, !self.opened_));
    self.seats_.back()->WatchIdle(*self.idle_);
  }
}

// The readiness callback captures this, so outputs must be gone before the connection is; the
// destructor clears outputs_ before it destroys the globals. The watcher is looked up at each
// call, so one set later still hears of the output.
void WaylandConnection::AddOutput(std::uint32_t name, std::uint32_t version) {
  auto* output = Bind<wl_output>(registry_, name, &wl_output_interface, version, 4);
  outputs_.push_back(
      std::make_unique<Output>(output, name, globals_.xdgOutputs, [this](Output& described) {
        if (watcher_) watcher_->OutputReady(described);
      }));
}

// Output names are searched first. A name that matches neither an output nor a seat changes
// nothing. A removed output leaves the list before the watcher hears of it and is destroyed only
// afterwards, so the watcher can still read it.
void WaylandConnection::OnGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  auto& self = *static_cast<WaylandConnection*>(data);
  const auto output = std::find_if(self.outputs_.begin(), self.outputs_.end(),
                                   [name](const auto& o) { return o->globalName() == name; });
  if (output != self.outputs_.end()) {
    std::unique_ptr<Output> gone = std::move(*output);
    self.outputs_.erase(output);
    if (self.watcher_) self.watcher_->OutputGone(*gone);
    return;
  }
  std::erase_if(self.seats_, [name](const auto& seat) { return seat->globalName() == name; });
}

// Returns null when no output with that name is known, which includes after its removal.
const Output* WaylandConnection::OutputFor(std::uint32_t globalName) const {
  for (const auto& output : outputs_) {
    if (output->globalName() == globalName) return output.get();
  }
  return nullptr;
}

// Once the display has an error it keeps it. From then on Flush and Pump do nothing, and Wait
// stops watching the socket.
bool WaylandConnection::broken() const {
  return wl_display_get_error(display_) != 0;
}

void WaylandConnection::Flush() {
  if (!broken()) wl_display_flush(display_);
}

// Dispatches only the events already read into the queue, without reading the socket, then sends
// any pending requests.
void WaylandConnection::Pump() {
  if (broken()) return;
  wl_display_dispatch_pending(display_);
  wl_display_flush(display_);
}

// The condition is checked after each dispatch, so one that already holds returns at once without
// waiting. The function returns false at the deadline or when the connection breaks. Wait gets the
// remaining time and no other descriptor (-1).
bool WaylandConnection::DispatchUntil(const std::function<bool()>& done, std::int64_t deadlineMs) {
  for (;;) {
    Pump();
    if (done()) return true;
    const std::int64_t now = posix::SteadyMilliseconds();
    if (now >= deadlineMs || broken()) return false;
    Wait(deadlineMs - now, -1);
  }
}

// No timeout means waiting without limit (-1 for poll). A very large timeout is clamped:
// 5000000000 ms becomes INT_MAX.
bool WaylandConnection::Wait(std::optional<std::int64_t> timeoutMs, int other) {
  const int timeout =
      timeoutMs ? static_cast<int>(std::clamp<std::int64_t>(*timeoutMs, 0, INT_MAX)) : -1;
  pollfd watched[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {other, POLLIN, 0}};
  if (broken()) {
    // Nothing more comes from the compositor; only the other descriptor and the time count.
    watched[0].fd = -1;
    // poll ignores an entry whose descriptor is -1. With other also -1, this call only sleeps
    // until the timeout.
    return poll(watched, 2, timeout) > 0 && other >= 0 && watched[1].revents != 0;
  }
  // prepare_read fails while events are already queued. Those are dispatched first, so none sits
  // unhandled while poll sleeps.
  while (wl_display_prepare_read(display_) != 0) {
    if (wl_display_dispatch_pending(display_) < 0) return false;
  }
  // Requests are sent before sleeping; otherwise the compositor might never receive the request it
  // is expected to answer.
  wl_display_flush(display_);
  const int ready = poll(watched, 2, timeout);
  // Every successful prepare_read is paired with exactly one read_events or cancel_read. A poll
  // that timed out, or that saw only the other descriptor, cancels the read.
  if (ready > 0 && watched[0].revents != 0) {
    wl_display_read_events(display_);
  } else {
    wl_display_cancel_read(display_);
  }
  // Whatever was read is dispatched before returning. The result says only whether the other
  // descriptor became readable.
  wl_display_dispatch_pending(display_);
  return ready > 0 && other >= 0 && watched[1].revents != 0;
}

}  // namespace kel::platform::wayland
