// Turns the drawn skeleton into the shipped pictures: sprite pairs, the preview and the icons.
#pragma once

#include <vector>

#include "png_writer.h"
#include "rasterizer.h"

namespace artgen {

struct SpriteSet {
  std::vector<Canvas> frames;  // phases 1..24, 151 x 200, palette indices
  int groundRow = 0;           // first picture row below the planted foot
};

// Throws std::runtime_error if any phase would be clipped by the sprite box.
SpriteSet renderSprites();

Image masterImage(const Canvas& frame);  // bone colours on pure black
Image maskImage(const Canvas& frame);    // black silhouette on pure white

// Lays a sprite on `dest` the way the screen saver does: AND with the mask, then XOR with the
// master.
void blitSprite(Image& dest, int left, int top, const Image& mask, const Image& master);

Image previewPicture(const SpriteSet& sprites);
// A bold, big-headed runner for the program icon, size x size RGBA on transparent.
Image iconPicture(int size);
// The 25 steps of one march cycle over a grey floor with fixed ground marks, element 25
// repeating element 24 as on screen. For checking that the planted foot does not slide.
std::vector<Image> marchFrames(const SpriteSet& sprites);

}  // namespace artgen
