// The two choosers of the settings dialog, drawn with GTK in a program of their own and kept
// above the program's window (another process's, known by its X id).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel::chooser {

// The line the helper prints once its window is up, before any answer.
inline constexpr std::string_view kShownLine = "shown\n";

// The 48 basic colours and below them the presets (0xRRGGBB, sixteen from the dialog), nothing
// preselected, no editor for colours of one's own.
std::optional<unsigned> ChooseColour(unsigned long owner, const std::vector<unsigned>& presets);

// One filter whose patterns ("*.MP3;*.WAV") match names whatever their case; a full path.
std::optional<std::string> ChooseOpenFile(unsigned long owner, const std::string& title,
                                          const std::string& description,
                                          const std::string& patterns);

}  // namespace kel::chooser
