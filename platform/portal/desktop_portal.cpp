#include "platform/portal/desktop_portal.h"

#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/portal/file_uri.h"
#include "platform/portal/png_picture.h"
#include "platform/portal/stretch.h"
#include "platform/posix/clock.h"

namespace kel::platform::portal {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kRequest = "org.freedesktop.portal.Request";

// What the portal has said so far about our one request.
struct Exchange {
  bool finished = false;
  PortalAnswer answer = PortalAnswer::NoAnswer;
  std::string uri;
  std::string handle;  // the request object, once the portal has named it
};

struct BusDeleter {
  void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct SlotDeleter {
  void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};
using Bus = std::unique_ptr<sd_bus, BusDeleter>;
using Slot = std::unique_ptr<sd_bus_slot, SlotDeleter>;

// The request's object path is known before the call: the portal builds it from our name on the
// bus and the token we give, so the answer can be awaited before the call is even sent.
std::string RequestPath(std::string_view uniqueName, const std::string& token) {
  std::string sender(uniqueName.starts_with(':') ? uniqueName.substr(1) : uniqueName);
  for (char& c : sender) {
    if (c == '.') c = '_';
  }
  return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

// The uri among the results, if there is one.
std::string UriOf(sd_bus_message* results) {
  std::string uri;
  if (sd_bus_message_enter_container(results, 'a', "{sv}") < 0) return uri;
  while (sd_bus_message_enter_container(results, 'e', "sv") > 0) {
    const char* key = nullptr;
    if (sd_bus_message_read(results, "s", &key) < 0) break;
    const char* value = nullptr;
    if (std::string_view(key) == "uri" && sd_bus_message_read(results, "v", "s", &value) >= 0) {
      uri = value ? value : "";
    } else if (sd_bus_message_skip(results, "v") < 0) {
      break;
    }
    if (sd_bus_message_exit_container(results) < 0) break;
  }
  return uri;
}

int OnResponse(sd_bus_message* message, void* data, sd_bus_error*) {
  auto& exchange = *static_cast<Exchange*>(data);
  if (exchange.finished) return 0;
  std::uint32_t response = 2;
  exchange.finished = true;
  exchange.answer = PortalAnswer::Refused;
  // 0 is success; 1 the user cancelled; 2 anything else.
  if (sd_bus_message_read(message, "u", &response) < 0 || response != 0) return 0;
  exchange.uri = UriOf(message);
  if (!exchange.uri.empty()) exchange.answer = PortalAnswer::Picture;
  return 0;
}

struct Call {
  Exchange& exchange;
  sd_bus* bus;
  Slot& laterMatch;
};

int OnReply(sd_bus_message* reply, void* data, sd_bus_error*) {
  auto& call = *static_cast<Call*>(data);
  Exchange& exchange = call.exchange;
  if (sd_bus_message_is_method_error(reply, nullptr)) {
    exchange.finished = true;
    exchange.answer = PortalAnswer::NoAnswer;  // no portal, or no screenshot in it
    return 0;
  }
  const char* handle = nullptr;
  if (sd_bus_message_read(reply, "o", &handle) < 0 || handle == nullptr) return 0;
  // A portal older than the token names another path: listen there too.
  if (exchange.handle != handle) {
    exchange.handle = handle;
    sd_bus_slot* slot = nullptr;
    if (sd_bus_match_signal_async(call.bus, &slot, nullptr, handle, kRequest, "Response",
                                  &OnResponse, nullptr, &exchange) >= 0) {
      call.laterMatch.reset(slot);
    }
  }
  return 0;
}

std::string TokenOfThisRequest() {
  static unsigned counter = 0;
  return "kelvadrin" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

// The portal wrote the file for this request alone; a file older than the request is someone
// else's and stays.
void RemoveOurFile(const std::filesystem::path& file, std::filesystem::file_time_type askedAt) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(file, error);
  if (error || written + std::chrono::seconds(2) < askedAt) return;
  if (std::filesystem::is_regular_file(file, error)) std::filesystem::remove(file, error);
}

}  // namespace

PortalAnswer ScreenshotThroughPortal(PixelTarget target, std::int64_t timeoutMs) {
  const std::int64_t deadline = posix::SteadyMilliseconds() + timeoutMs;
  const auto askedAt = std::filesystem::file_time_type::clock::now();
  sd_bus* opened = nullptr;
  if (sd_bus_open_user(&opened) < 0) return PortalAnswer::NoAnswer;
  Bus bus(opened);
  const char* uniqueName = nullptr;
  if (sd_bus_get_unique_name(bus.get(), &uniqueName) < 0) return PortalAnswer::NoAnswer;

  Exchange exchange;
  const std::string token = TokenOfThisRequest();
  exchange.handle = RequestPath(uniqueName, token);
  sd_bus_slot* slot = nullptr;
  if (sd_bus_match_signal_async(bus.get(), &slot, nullptr, exchange.handle.c_str(), kRequest,
                                "Response", &OnResponse, nullptr, &exchange) < 0) {
    return PortalAnswer::NoAnswer;
  }
  Slot match(slot);
  Slot laterMatch;

  sd_bus_message* request = nullptr;
  if (sd_bus_message_new_method_call(bus.get(), &request, kPortal, kPortalPath,
                                     "org.freedesktop.portal.Screenshot", "Screenshot") < 0) {
    return PortalAnswer::NoAnswer;
  }
  Call call{exchange, bus.get(), laterMatch};
  Slot pending;
  const bool sent = sd_bus_message_append(request, "s", "") >= 0 &&
                    sd_bus_message_append(request, "a{sv}", 2, "handle_token", "s", token.c_str(),
                                          "interactive", "b", 0) >= 0 &&
                    sd_bus_call_async(bus.get(), &slot, request, &OnReply, &call,
                                      static_cast<std::uint64_t>(timeoutMs) * 1000) >= 0;
  sd_bus_message_unref(request);
  if (!sent) return PortalAnswer::NoAnswer;
  pending.reset(slot);

  while (!exchange.finished) {
    const std::int64_t left = deadline - posix::SteadyMilliseconds();
    if (left <= 0) break;
    const int processed = sd_bus_process(bus.get(), nullptr);
    if (processed < 0) break;
    if (processed > 0) continue;
    if (sd_bus_wait(bus.get(), static_cast<std::uint64_t>(left) * 1000) < 0) break;
  }
  if (!exchange.finished) {
    // Too late: the portal may drop the request (and with it any dialog it shows).
    sd_bus_call_method_async(bus.get(), nullptr, kPortal, exchange.handle.c_str(), kRequest,
                             "Close", nullptr, nullptr, "");
    return PortalAnswer::NoAnswer;
  }
  if (exchange.answer != PortalAnswer::Picture) return exchange.answer;
  const std::optional<std::filesystem::path> file = PathOfFileUri(exchange.uri);
  if (!file) return PortalAnswer::Refused;
  const std::optional<PixelBuffer> picture = ReadPngPicture(*file);
  RemoveOurFile(*file, askedAt);
  if (!picture) return PortalAnswer::Refused;
  StretchInto(*picture, target);
  return PortalAnswer::Picture;
}

}  // namespace kel::platform::portal
