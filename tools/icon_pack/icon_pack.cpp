// Build-time tool: wraps PNG pictures into one ICO file (PNG entries, valid since Windows
// Vista). Usage: icon_pack OUTPUT.ico INPUT.png...
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Reads the whole file as bytes; false when the stream failed, such as when the file could not be
// opened, while reaching the end still counts as success.
bool ReadFile(const char* path, Bytes& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return static_cast<bool>(in) || in.eof();
}

// Needs four bytes from at onward; callers check the PNG holds at least 24 bytes before reading
// offsets 16 and 20.
std::uint32_t BigEndian32(const Bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// ICO fields are little-endian, so the low byte goes first.
void Put16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<unsigned char>(value));
  out.push_back(static_cast<unsigned char>(value >> 8));
}

void Put32(Bytes& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// The size byte of an icon entry: 0 stands for 256.
unsigned char SizeByte(std::uint32_t pixels) {
  // Only 1 to 256 reaches here, so 256 & 0xFF gives 0 and every smaller size keeps its value.
  return static_cast<unsigned char>(pixels & 0xFF);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: icon_pack OUTPUT.ico INPUT.png...\n";
    return 2;
  }
  const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<Bytes> pictures;
  for (int i = 2; i < argc; ++i) {
    Bytes png;
    // Signature, IHDR length and name, then width and height.
    if (!ReadFile(argv[i], png) || png.size() < 24 ||
        !std::equal(std::begin(signature), std::end(signature), png.begin())) {
      std::cerr << "icon_pack: not a PNG file: " << argv[i] << '\n';
      return 1;
    }
    // IHDR's width and height follow the 8-byte signature, the 4-byte chunk length and the 4-byte
    // name, at offsets 16 and 20.
    const std::uint32_t width = BigEndian32(png, 16);
    const std::uint32_t height = BigEndian32(png, 20);
    if (width == 0 || height == 0 || width > 256 || height > 256) {
      std::cerr << "icon_pack: icons are 1 to 256 pixels: " << argv[i] << '\n';
      return 1;
    }
    pictures.push_back(std::move(png));
  }

  Bytes ico;
  Put16(ico, 0);  // reserved
  Put16(ico, 1);  // icon, not cursor
  Put16(ico, static_cast<std::uint32_t>(pictures.size()));
  // Pictures start after the 6-byte header and one 16-byte entry per picture; with pictures of
  // 1000 and 3000 bytes, offsets are 38 and 1038.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
  for (const Bytes& png : pictures) {
    ico.push_back(SizeByte(BigEndian32(png, 16)));
    ico.push_back(SizeByte(BigEndian32(png, 20)));
    ico.push_back(0);  // no palette
    ico.push_back(0);  // reserved
    Put16(ico, 1);     // colour planes
    Put16(ico, 32);    // bits per pixel
    Put32(ico, static_cast<std::uint32_t>(png.size()));
    Put32(ico, offset);
    offset += static_cast<std::uint32_t>(png.size());
  }
  // The data must follow in the same order as the directory entries, because each entry's offset
  // was summed in that order.
  for (const Bytes& png : pictures) ico.insert(ico.end(), png.begin(), png.end());

  // Nothing is written until every input has passed, so a bad input leaves no partial output; a
  // failed write returns 1.
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
  return out ? 0 : 1;
}
