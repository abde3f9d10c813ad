/*
 * Loads the walk cycle's pictures and masks for elements 1 to 24 from numbered asset files, makes
 * a quarter-turned copy of each, and repeats element 24 as element 25. Complete then says whether
 * every one of the 25 slots in all four sets holds a picture.
 */
#include "march/sprites.h"

#include <cstdio>
#include <string>

namespace kel::march {

namespace {

std::string AssetName(const char* kind, int element) {
  char name[48];
  // Element numbers are padded to two digits, so mask 7 becomes sprites/mask-07.png.
  std::snprintf(name, sizeof name, "sprites/%s-%02d.png", kind, element);
  return name;
}

forms::Picture Turned(const forms::Picture& upright) {
  // An empty picture stays empty rather than being turned.
  return upright ? forms::MakePicture(forms::RotateClockwise(*upright)) : nullptr;
}

}  // namespace

SpriteFrames LoadSpriteFrames() {
  SpriteFrames frames;
  for (int element = 1; element < kSpriteElements; ++element) {
    frames.Mask[element] = forms::LoadAssetPicture(AssetName("mask", element));
    frames.Master[element] = forms::LoadAssetPicture(AssetName("master", element));
    frames.Mask_y[element] = Turned(frames.Mask[element]);
    frames.Master_y[element] = Turned(frames.Master[element]);
  }
  // The last phase is shown twice: element 25 is element 24 again.
  for (auto* set : {&frames.Mask, &frames.Master, &frames.Mask_y, &frames.Master_y}) {
    (*set)[kSpriteElements] = (*set)[kSpriteElements - 1];
  }
  return frames;
}

bool SpriteFrames::Complete() const {
  for (int element = 1; element <= kSpriteElements; ++element) {
    if (!Mask[element] || !Master[element] || !Mask_y[element] || !Master_y[element]) return false;
  }
  return true;
}

}  // namespace kel::march
