// The settings dialog's pictures: the six skins of the skinned button, the brushed strip that
// textures the option panels, and the two option marks.
#pragma once

#include <string>
#include <vector>

#include "png_writer.h"

namespace artgen {

struct NamedPicture {
  std::string path;  // below the assets folder
  Image image;
};

// button/normal.png, button/highlight.png, button/highlight-select.png, button/pressed.png,
// button/disable.png, button/selected.png: 64 x 25 RGB.
std::vector<NamedPicture> buttonSkins();

// dialog/brushed-strip.png (1030 x 23), dialog/option-unselected.png and
// dialog/option-selected.png (13 x 13), all RGB.
std::vector<NamedPicture> dialogPictures();

}  // namespace artgen
