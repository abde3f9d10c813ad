// The compositor's own word that the user is active on a seat, whatever the device: the idle
// protocols that idle daemons use, ext_idle_notify_v1 where offered, else the older
// org_kde_kwin_idle. It backs what our surfaces hear themselves, which misses the first key of a
// keyboard that appears during the run: we can ask for a keyboard only once the compositor has
// said there is one, and by then its first key has gone by.
#pragma once

#include <cstdint>
#include <memory>

struct ext_idle_notification_v1;
struct ext_idle_notifier_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;
struct wl_registry;
struct wl_seat;

namespace kel::platform::wayland {

class IdleListener {
 public:
  virtual ~IdleListener() = default;
  // The user did something on the seat.
  virtual void Resumed() = 0;
};

// One seat watched: told at once when the user does anything after the shortest pause the
// compositor notices.
class IdleNotification {
 public:
  ~IdleNotification();
  IdleNotification(const IdleNotification&) = delete;
  IdleNotification& operator=(const IdleNotification&) = delete;

 private:
  friend class IdleNotifier;
  explicit IdleNotification(IdleListener& listener) : listener_(listener) {}

  IdleListener& listener_;
  ext_idle_notification_v1* standard_ = nullptr;
  org_kde_kwin_idle_timeout* older_ = nullptr;
};

class IdleNotifier {
 public:
  IdleNotifier() = default;
  ~IdleNotifier();
  IdleNotifier(const IdleNotifier&) = delete;
  IdleNotifier& operator=(const IdleNotifier&) = delete;

  // Binds the global when it is one of the idle protocols; whether it was.
  bool Bind(wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version);
  bool offered() const { return standard_ != nullptr || older_ != nullptr; }
  // The seat watched through the standard protocol where there is one. Nothing when the
  // compositor offers neither.
  std::unique_ptr<IdleNotification> Watch(wl_seat* seat, IdleListener& listener);

 private:
  ext_idle_notifier_v1* standard_ = nullptr;
  org_kde_kwin_idle* older_ = nullptr;
};

}  // namespace kel::platform::wayland
