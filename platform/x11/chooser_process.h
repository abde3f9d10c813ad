// The colour and open-file choosers run in a helper program beside ours, so GTK is loaded
// only while a chooser is open and never by the full-screen display. While it runs our
// windows go on repainting and their timers go on ticking, but they take no input: the
// chooser is modal over them. A helper that shows no window within 10 s is taken for hung: it
// is ended, and the chooser counts as cancelled.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/connection.h"

namespace kel::platform::x11 {

inline constexpr const char* kChooserProgram = "kelvadrin-chooser";

// What the helper answered when the user chose something; nullopt when cancelled or failed.
// `timers` is the innermost running loop's client, or nullptr outside any loop.
std::optional<std::string> RunChooser(Connection& connection, Platform& os, LoopClient* timers,
                                      const std::vector<std::string>& arguments);

// The helper's arguments for each chooser.
std::vector<std::string> ColourChooserArguments(const ColourChooserRequest& request);
std::vector<std::string> OpenFileChooserArguments(const OpenFileRequest& request);
// The helper's answer to the colour chooser, "RRGGBB".
std::optional<Pixel> ParseChosenColour(const std::string& answer);

}  // namespace kel::platform::x11
