// The one connection to the compositor: the globals we use, the outputs as they come and go,
// and waiting for answers with a deadline.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/wayland/output.h"

struct wl_compositor;
struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wp_viewporter;
struct zwlr_layer_shell_v1;
struct zwlr_screencopy_manager_v1;
struct zxdg_output_manager_v1;

namespace kel::platform::wayland {

class IdleNotifier;
class InputSink;
class Seat;
class WaylandWindow;

// Told when outputs are complete, changed or gone.
class OutputWatcher {
 public:
  virtual ~OutputWatcher() = default;
  virtual void OutputReady(Output& output) = 0;
  virtual void OutputGone(Output& output) = 0;
};

struct Globals {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  zwlr_layer_shell_v1* layerShell = nullptr;
  zwlr_screencopy_manager_v1* screencopy = nullptr;
  wp_viewporter* viewporter = nullptr;
  zxdg_output_manager_v1* xdgOutputs = nullptr;
};

class WaylandConnection {
 public:
  // Connects to WAYLAND_DISPLAY and learns the globals and outputs. Nothing, with the reason,
  // when there is no compositor or it offers no layer shell.
  static std::shared_ptr<WaylandConnection> Open(InputSink& input, std::string& whyNot);
  ~WaylandConnection();
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  wl_display* display() const { return display_; }
  const Globals& globals() const { return globals_; }
  const std::vector<std::unique_ptr<Output>>& outputs() const { return outputs_; }
  const Output* OutputFor(std::uint32_t globalName) const;
  const std::vector<std::unique_ptr<Seat>>& seats() const { return seats_; }
  void Watch(OutputWatcher* watcher) { watcher_ = watcher; }
  // Our windows, which share this connection and may outlive the platform.
  void Register(WaylandWindow* window) { windows_.push_back(window); }
  void Unregister(WaylandWindow* window) { std::erase(windows_, window); }
  const std::vector<WaylandWindow*>& windows() const { return windows_; }

  // Sends what is queued, without waiting.
  void Flush();
  // Sends what is queued and handles what has arrived, without waiting.
  void Pump();
  // Handles events until `done` holds or the deadline (steady milliseconds) passes; false then.
  bool DispatchUntil(const std::function<bool()>& done, std::int64_t deadlineMs);
  // Sleeps until the compositor sends something, another descriptor becomes readable, or the
  // timeout passes; handles what arrived. Returns whether `other` became readable.
  bool Wait(std::optional<std::int64_t> timeoutMs, int other);
  // The compositor went away or broke the connection.
  bool broken() const;
  // Why, in a few words naming the compositor.
  std::string WhyBroken() const;

 private:
  WaylandConnection(wl_display* display, std::string socket, InputSink& input);
  static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
  static void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
  void AddOutput(std::uint32_t name, std::uint32_t version);
  void OnOutputDescribed(Output& output);
  // A round trip that gives up at the deadline (steady milliseconds).
  bool RoundTripBy(std::int64_t deadlineMs);
  // The first two round trips, for the globals and for what the outputs and seats say: a socket
  // that takes the connection and never answers must not hold the start for ever.
  bool LearnGlobalsWithin(std::int64_t timeoutMs);

  wl_display* display_;
  std::string socket_;
  InputSink& input_;
  wl_registry* registry_ = nullptr;
  Globals globals_;
  std::vector<std::unique_ptr<Output>> outputs_;
  std::vector<std::unique_ptr<Seat>> seats_;
  // The compositor's idle signal, which the seats listen to beside their devices.
  std::unique_ptr<IdleNotifier> idle_;
  // Past the first answers: a seat that comes now is new in the run.
  bool opened_ = false;
  OutputWatcher* watcher_ = nullptr;
  std::vector<WaylandWindow*> windows_;
};

}  // namespace kel::platform::wayland
