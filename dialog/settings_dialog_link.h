// The link at the bottom of the dialog: the program's own help page, shipped with it.
#pragma once

#include <filesystem>
#include <string>

namespace kel::dialog {

// The help page's address as a file URL: the page beside the program (the Windows download,
// the build tree) or in the package's documentation folder, whichever exists, the one beside
// the program when neither does.
std::string HelpAddress(const std::filesystem::path& programFolder);

// A path as a file URL: forward slashes, every byte outside the plain ones percent-encoded.
std::string FileUrl(const std::filesystem::path& absolutePath);

}  // namespace kel::dialog
