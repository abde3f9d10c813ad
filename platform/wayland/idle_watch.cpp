/*
 * Binds whichever idle protocol the compositor offers and asks for a notification on a seat with a
 * zero timeout, so that each resume reaches the IdleListener. Bind sees registry globals one at a
 * time and keeps the first of each kind. Watch then uses the standard notifier when bound and the
 * older one otherwise. Both listeners ignore the idle event and pass resumed on to the listener
 * given as user data, so that listener must outlive the returned IdleNotification.
 */
#include "platform/wayland/idle_watch.h"

#include <wayland-client.h>

#include <cstring>

#include "ext-idle-notify-v1-client.h"
#include "idle-client.h"

namespace kel::platform::wayland {

namespace {

// The shortest pause: idle at once, so that the very next input of any kind is a resume. (A
// pause in which input could go unreported would lose the key this is here for.)
constexpr std::uint32_t kTimeoutMs = 0;

// The user data on both listeners is the IdleListener given to Watch, not the IdleNotification.
IdleListener& Of(void* data) {
  return *static_cast<IdleListener*>(data);
}

const ext_idle_notification_v1_listener kStandardListener = {
    .idled = [](void*, ext_idle_notification_v1*) {},
    .resumed = [](void* data, ext_idle_notification_v1*) { Of(data).Resumed(); },
};

const org_kde_kwin_idle_timeout_listener kOlderListener = {
    .idle = [](void*, org_kde_kwin_idle_timeout*) {},
    .resumed = [](void* data, org_kde_kwin_idle_timeout*) { Of(data).Resumed(); },
};

}  // namespace

// Only the object Watch created is non-null; the older protocol's timeout is released rather than
// destroyed.
IdleNotification::~IdleNotification() {
  if (standard_ != nullptr) ext_idle_notification_v1_destroy(standard_);
  if (older_ != nullptr) org_kde_kwin_idle_timeout_release(older_);
}

IdleNotifier::~IdleNotifier() {
  if (standard_ != nullptr) ext_idle_notifier_v1_destroy(standard_);
  if (older_ != nullptr) org_kde_kwin_idle_destroy(older_);
}

bool IdleNotifier::Bind(wl_registry* registry, std::uint32_t name, const char* interface,
                        std::uint32_t) {
  // A second global of the same interface still returns true but is not bound again, so the first
  // one offered stays in use.
  if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0) {
    if (standard_ == nullptr) {
      standard_ = static_cast<ext_idle_notifier_v1*>(
          wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
    }
    return true;
  }
  if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0) {
    if (older_ == nullptr) {
      older_ = static_cast<org_kde_kwin_idle*>(
          wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
    }
    return true;
  }
  return false;
}

std::unique_ptr<IdleNotification> IdleNotifier::Watch(wl_seat* seat, IdleListener& listener) {
  if (!offered()) return nullptr;
  auto notification = std::unique_ptr<IdleNotification>(new IdleNotification(listener));
  if (standard_ != nullptr) {
    notification->standard_ =
        ext_idle_notifier_v1_get_idle_notification(standard_, kTimeoutMs, seat);
    ext_idle_notification_v1_add_listener(notification->standard_, &kStandardListener, &listener);
  } else {
    notification->older_ = org_kde_kwin_idle_get_idle_timeout(older_, seat, kTimeoutMs);
    org_kde_kwin_idle_timeout_add_listener(notification->older_, &kOlderListener, &listener);
  }
  return notification;
}

}  // namespace kel::platform::wayland
