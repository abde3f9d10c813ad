// A stand-in for the desktop portal's screenshot on a private session bus, for the tests:
//
//   stand_in_portal answer PICTURE.png   answers every request with a fresh copy of PICTURE
//   stand_in_portal refuse               answers every request with "no" (response 2)
//   stand_in_portal silent               takes the requests and never answers
//
// Prints "ready" once it owns the portal's name, then one line per request:
// "request interactive=0|1 token=TOKEN".
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

struct Mode {
  std::string kind;
  std::filesystem::path picture;
  int served = 0;
};

std::string SenderPart(const char* sender) {
  std::string part(sender[0] == ':' ? sender + 1 : sender);
  for (char& c : part) {
    if (c == '.') c = '_';
  }
  return part;
}

int OnScreenshot(sd_bus_message* call, void* data, sd_bus_error*) {
  auto& mode = *static_cast<Mode*>(data);
  const char* parent = nullptr;
  if (sd_bus_message_read(call, "s", &parent) < 0) return -EINVAL;
  std::string token = "none";
  int interactive = -1;
  if (sd_bus_message_enter_container(call, 'a', "{sv}") < 0) return -EINVAL;
  while (sd_bus_message_enter_container(call, 'e', "sv") > 0) {
    const char* key = nullptr;
    sd_bus_message_read(call, "s", &key);
    if (std::strcmp(key, "handle_token") == 0) {
      const char* value = nullptr;
      sd_bus_message_read(call, "v", "s", &value);
      token = value;
    } else if (std::strcmp(key, "interactive") == 0) {
      sd_bus_message_read(call, "v", "b", &interactive);
    } else {
      sd_bus_message_skip(call, "v");
    }
    sd_bus_message_exit_container(call);
  }
  sd_bus_message_exit_container(call);
  std::printf("request interactive=%d token=%s\n", interactive, token.c_str());
  std::fflush(stdout);

  const std::string path = "/org/freedesktop/portal/desktop/request/" +
                           SenderPart(sd_bus_message_get_sender(call)) + "/" + token;
  const int replied = sd_bus_reply_method_return(call, "o", path.c_str());
  sd_bus* bus = sd_bus_message_get_bus(call);
  if (mode.kind == "refuse") {
    sd_bus_emit_signal(bus, path.c_str(), "org.freedesktop.portal.Request", "Response", "ua{sv}",
                       2u, 0);
  } else if (mode.kind == "answer") {
    // A fresh file each time, as a portal writes one: the program removes it once read.
    const std::filesystem::path copy =
        mode.picture.parent_path() / ("screenshot-" + std::to_string(++mode.served) + ".png");
    std::filesystem::copy_file(mode.picture, copy,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string uri = "file://" + copy.string();
    sd_bus_emit_signal(bus, path.c_str(), "org.freedesktop.portal.Request", "Response", "ua{sv}",
                       0u, 1, "uri", "s", uri.c_str());
  }
  return replied;
}

const sd_bus_vtable kScreenshot[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Screenshot", "sa{sv}", "o", OnScreenshot, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (std::string(argv[1]) == "answer" && argc < 3)) {
    std::fprintf(stderr, "usage: stand_in_portal answer PICTURE.png | refuse | silent\n");
    return 2;
  }
  Mode mode{argv[1], argc > 2 ? std::filesystem::absolute(argv[2]) : std::filesystem::path()};
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) {
    std::fprintf(stderr, "stand_in_portal: no session bus\n");
    return 1;
  }
  if (sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/portal/desktop",
                               "org.freedesktop.portal.Screenshot", kScreenshot, &mode) < 0 ||
      sd_bus_request_name(bus, "org.freedesktop.portal.Desktop", 0) < 0) {
    std::fprintf(stderr, "stand_in_portal: cannot serve the portal\n");
    return 1;
  }
  std::puts("ready");
  std::fflush(stdout);
  for (;;) {
    const int processed = sd_bus_process(bus, nullptr);
    if (processed < 0) break;
    if (processed == 0 && sd_bus_wait(bus, UINT64_MAX) < 0) break;
  }
  sd_bus_flush_close_unref(bus);
  return 0;
}
