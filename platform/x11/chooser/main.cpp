// kelvadrin-chooser: the settings dialog's choosers, started by the program beside it.
//
//   kelvadrin-chooser colour OWNER RRGGBB... (16 presets)    prints the chosen RRGGBB
//   kelvadrin-chooser open OWNER TITLE DESCRIPTION PATTERNS  prints the chosen file's path
//
// OWNER is the X id of the window the chooser is modal over. The standard output says "shown"
// on a line of its own once the chooser's window is up, and the answer follows; the exit status
// is 0 when the user chose, 1 when cancelled, 2 on misuse.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/x11/chooser/chooser_dialogs.h"

namespace {

constexpr int kChosen = 0;
constexpr int kCancelled = 1;
constexpr int kMisused = 2;

unsigned long WindowId(const char* text) {
  char* end = nullptr;
  const unsigned long id = std::strtoul(text, &end, 10);
  return end != text && *end == '\0' ? id : 0;
}

int Colour(unsigned long owner, int count, char** words) {
  std::vector<unsigned> presets;
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    const unsigned long colour = std::strtoul(words[i], &end, 16);
    if (end == words[i] || *end != '\0' || colour > 0xFFFFFF) return kMisused;
    presets.push_back(static_cast<unsigned>(colour));
  }
  const auto chosen = kel::chooser::ChooseColour(owner, presets);
  if (!chosen) return kCancelled;
  std::printf("%06X", *chosen);
  return kChosen;
}

int OpenFile(unsigned long owner, char** words) {
  const auto chosen = kel::chooser::ChooseOpenFile(owner, words[0], words[1], words[2]);
  if (!chosen) return kCancelled;
  std::fwrite(chosen->data(), 1, chosen->size(), stdout);
  return kChosen;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return kMisused;
  const std::string mode = argv[1];
  // The owner is an X window, and GTK never reads our arguments: a title is only text.
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(nullptr, nullptr)) return kMisused;
  int status = kMisused;
  if (mode == "colour") {
    status = Colour(WindowId(argv[2]), argc - 3, argv + 3);
  } else if (mode == "open" && argc == 6) {
    status = OpenFile(WindowId(argv[2]), argv + 3);
  }
  std::fflush(stdout);
  return status;
}
