// kelvadrin-artgen: draws the sprite frames, the preview picture, the icons and the settings
// dialog's pictures.
//
//   kelvadrin-artgen OUTDIR           writes sprites/, preview.png, icon-*.png, button/ and
//                                     dialog/ into OUTDIR
//   kelvadrin-artgen --march OUTDIR   writes march-01.png ... march-25.png, one march cycle
//
// The output depends on nothing but this source, so the committed assets can be checked by
// generating them again and comparing bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "dialog_pictures.h"
#include "pictures.h"

namespace {

namespace fs = std::filesystem;

std::string numbered(std::string_view stem, int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*s-%02d.png", static_cast<int>(stem.size()), stem.data(), n);
  return buf;
}

void writeAssets(const fs::path& out) {
  using namespace artgen;
  const SpriteSet sprites = renderSprites();
  fs::create_directories(out / "sprites");
  for (std::size_t k = 0; k < sprites.frames.size(); ++k) {
    const int n = static_cast<int>(k) + 1;
    writePng(out / "sprites" / numbered("master", n), masterImage(sprites.frames[k]));
    writePng(out / "sprites" / numbered("mask", n), maskImage(sprites.frames[k]));
  }
  writePng(out / "preview.png", previewPicture(sprites));
  for (int size : {16, 32, 48, 256}) {
    writePng(out / ("icon-" + std::to_string(size) + ".png"), iconPicture(size));
  }
  for (const auto& pictures : {buttonSkins(), dialogPictures()}) {
    for (const NamedPicture& picture : pictures) {
      fs::create_directories((out / picture.path).parent_path());
      writePng(out / picture.path, picture.image);
    }
  }
}

void writeMarch(const fs::path& out) {
  using namespace artgen;
  fs::create_directories(out);
  const auto frames = marchFrames(renderSprites());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    writePng(out / numbered("march", static_cast<int>(i) + 1), frames[i]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 2 && argv[1][0] != '-') {
      writeAssets(argv[1]);
    } else if (argc == 3 && std::string_view(argv[1]) == "--march") {
      writeMarch(argv[2]);
    } else {
      std::fprintf(stderr,
                   "usage: kelvadrin-artgen OUTDIR\n       kelvadrin-artgen --march OUTDIR\n");
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelvadrin-artgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
