/*
 * Opens FreeType faces for font requests and turns UTF-8 text into coverage masks.
 * OpenFreeTypeFont resolves the request, opens the face at its pixel size and wraps it in
 * FreeTypeFont; if any step fails it uses BlankFont, which only reserves room. FreeTypeFont looks
 * up each code point through GlyphOf, which chooses the face that draws it and adds fallback faces
 * found by the resolver when needed. Each glyph is rasterised once and cached by face slot and
 * glyph index. RenderText places the cached glyphs along a pen, grows the line box to fit the ink
 * and the underline, and composites them.
 */
#include "platform/x11/text/freetype_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/utf8.h"
#include "platform/x11/text/font_resolver.h"

namespace kel::platform::x11 {

// Owns one FreeType library handle; a failed initialisation leaves it null, which OpenFace treats
// as no font.
class FontLibrary {
 public:
  FontLibrary() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FontLibrary() {
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  FT_Library get() const { return library_; }

 private:
  FT_Library library_ = nullptr;
};

// Each FreeTypeFont keeps a shared reference, so the library outlives every face opened from it.
std::shared_ptr<FontLibrary> StartFontLibrary() {
  return std::make_shared<FontLibrary>();
}

namespace {

// One glyph as drawn: its coverage box relative to the pen on the baseline.
struct Glyph {
  int left = 0;  // ink's left edge right of the pen
  int top = 0;   // ink's top edge above the baseline
  int width = 0;
  int height = 0;
  int advance = 0;
  // Row-major, width × height bytes of 0–255; empty when loading or rendering failed.
  std::vector<std::uint8_t> coverage;
};

// Line breaks and tabs are laid out by the caller; drawn, they would show as boxes.
bool IsLayoutControl(char32_t point) {
  // Code points below 0x20 and DEL are skipped when measuring and when drawing, so they add no
  // width.
  return point < 0x20 || point == 0x7F;
}

// The mask's box in pen coordinates; left can go below 0 when ink starts left of the first pen
// position.
struct Line {
  int left = 0;
  int right = 0;
  int above = 0;  // rows above the baseline
  int below = 0;  // rows from the baseline down
};

// Rows below the baseline and thickness of the underline, as the font asks for it.
struct Underline {
  int offset = 1;
  int thickness = 1;
};

// Example: at 13 px the ascent is lround(11.44) = 11 and the descent 2, for a height of 13.
FontMetrics EmptyMetrics(int pixelSize) {
  // The proportions of the Japanese UI fonts: 11 of 13 pixels above the baseline.
  const int ascent = static_cast<int>(std::lround(pixelSize * 0.88));
  return {ascent, pixelSize - ascent, pixelSize};
}

// Allocates a zeroed width × height mask; since originX is the line's left edge, pen position 0
// sits at column -originX.
TextMask LaidOut(const Line& line, int advance) {
  TextMask mask;
  mask.originX = line.left;
  mask.width = line.right - line.left;
  mask.height = line.above + line.below;
  mask.baseline = line.above;
  mask.advance = advance;
  mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
  return mask;
}

// Rows outside the mask are skipped. The columns run from pen 0 to the advance, and both callers
// build the box so that this span lies inside it.
void DrawUnderline(TextMask& mask, const Underline& underline) {
  for (int row = 0; row < underline.thickness; ++row) {
    const int y = mask.baseline + underline.offset + row;
    if (y < 0 || y >= mask.height) continue;
    for (int x = -mask.originX; x < -mask.originX + mask.advance; ++x) {
      mask.coverage[static_cast<std::size_t>(y) * mask.width + x] = 255;
    }
  }
}

// Returns null when the library is missing, the file will not open, the face has no em size
// (needed for scaling) or the pixel size cannot be set; a half-opened face is released.
FT_Face OpenFace(FT_Library library, const ResolvedFont& resolved) {
  if (library == nullptr) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library, resolved.file.c_str(), resolved.faceIndex, &face) != 0) return nullptr;
  if (face->units_per_EM == 0 ||
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(resolved.pixelSize)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  return face;
}

// What is left when no font can be found: text takes room and shows nothing but its
// underline, so the dialog still lays out and works.
class BlankFont final : public NativeFont {
 public:
  explicit BlankFont(const FontSpec& spec)
      : metrics_(EmptyMetrics(PixelSizeOf(spec.points))), underline_(spec.underline) {}

  FontMetrics Metrics() const override { return metrics_; }

  // Example: "ab日" with a 13 px line height gives 6 + 6 + 13 = 25, because the narrow width is the
  // height halved with integer division.
  int MeasureText(std::string_view utf8) const override {
    int width = 0;
    for (const char32_t point : DecodeUtf8(utf8)) {
      if (IsLayoutControl(point)) continue;
      width += point < 0x1100 || (point >= 0xFF61 && point <= 0xFF9F) ? metrics_.height / 2
                                                                      : metrics_.height;
    }
    return width;
  }

  TextMask RenderText(std::string_view utf8) const override {
    const int advance = MeasureText(utf8);
    TextMask mask = LaidOut({0, advance, metrics_.ascent, metrics_.descent}, advance);
    if (underline_) DrawUnderline(mask, {1, 1});
    return mask;
  }

 private:
  FontMetrics metrics_;
  bool underline_;
};

class FreeTypeFont final : public NativeFont {
 public:
  FreeTypeFont(std::shared_ptr<FontLibrary> library, FT_Face face, const ResolvedFont& resolved,
               const FontSpec& spec)
      : library_(std::move(library)),
        spec_(spec),
        face_(face),
        loadFlags_(LoadFlagsOf(resolved)),
        renderMode_(resolved.antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO),
        embolden_(resolved.embolden),
        underline_(spec.underline) {
    metrics_ = MetricsOf(face_, resolved.pixelSize);
    const double scale = static_cast<double>(resolved.pixelSize) / face_->units_per_EM;
    // The thickness is at least 1 px. The offset comes from the font's negated underline position
    // and is clamped to 1..descent−thickness, with an upper bound of at least 1. Example: descent
    // 2 and thickness 1 give offset 1 whatever the font asks.
    underlineShape_.thickness =
        std::max(1, static_cast<int>(std::lround(face_->underline_thickness * scale)));
    // Inside the line, as the system draws it: a label exactly one line high shows it.
    underlineShape_.offset =
        std::clamp(static_cast<int>(std::lround(-face_->underline_position * scale)), 1,
                   std::max(1, metrics_.descent - underlineShape_.thickness));
  }

  // This body runs before the library_ member is released, so every face is closed while its
  // library still exists.
  ~FreeTypeFont() override {
    FT_Done_Face(face_);
    for (const FT_Face fallback : fallbacks_) {
      if (fallback != nullptr) FT_Done_Face(fallback);
    }
  }

  FontMetrics Metrics() const override { return metrics_; }

  // Adds the same cached advances that RenderText adds to its pen, so the measured width equals
  // the rendered advance.
  int MeasureText(std::string_view utf8) const override {
    int width = 0;
    for (const char32_t point : DecodeUtf8(utf8)) {
      if (const Glyph* glyph = GlyphOf(point)) width += glyph->advance;
    }
    return width;
  }

  TextMask RenderText(std::string_view utf8) const override {
    std::vector<std::pair<int, const Glyph*>> placed;
    // The box starts one line high from pen 0, so no mask is shorter than a line and the pen
    // origin is always inside it.
    Line line{0, 0, metrics_.ascent, metrics_.descent};
    int pen = 0;
    for (const char32_t point : DecodeUtf8(utf8)) {
      const Glyph* glyph = GlyphOf(point);
      if (glyph == nullptr) continue;
      if (glyph->width > 0 && glyph->height > 0) {
        placed.emplace_back(pen, glyph);
        line.left = std::min(line.left, pen + glyph->left);
        line.right = std::max(line.right, pen + glyph->left + glyph->width);
        line.above = std::max(line.above, glyph->top);
        line.below = std::max(line.below, glyph->height - glyph->top);
      }
      pen += glyph->advance;
    }
    // The right edge reaches at least the final pen position, so trailing blank advances such as
    // spaces are part of the mask.
    line.right = std::max(line.right, pen);
    if (underline_) {
      line.below = std::max(line.below, underlineShape_.offset + underlineShape_.thickness);
    }
    TextMask mask = LaidOut(line, pen);
    for (const auto& [at, glyph] : placed) {
      // The glyph's top-left corner in mask coordinates; the box was grown to every glyph's ink,
      // so the writes stay inside the mask.
      const int x0 = at + glyph->left - line.left;
      const int y0 = line.above - glyph->top;
      for (int y = 0; y < glyph->height; ++y) {
        std::uint8_t* row = mask.coverage.data() + static_cast<std::size_t>(y0 + y) * mask.width;
        const std::uint8_t* from =
            glyph->coverage.data() + static_cast<std::size_t>(y) * glyph->width;
        for (int x = 0; x < glyph->width; ++x) {
          row[x0 + x] = std::max(row[x0 + x], from[x]);  // neighbours may overlap
        }
      }
    }
    if (underline_) DrawUnderline(mask, underlineShape_);
    return mask;
  }

 private:
  // Full hinting uses the load target that matches the render mode, monochrome when antialiasing
  // is off.
  static FT_Int32 LoadFlagsOf(const ResolvedFont& resolved) {
    switch (resolved.hinting) {
      case Hinting::None:
        return FT_LOAD_NO_HINTING;
      case Hinting::Slight:
        return FT_LOAD_TARGET_LIGHT;
      case Hinting::Full:
        break;
    }
    return resolved.antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
  }

  // The face's own ascender and descender at the em size, so 13-pixel Japanese text is one
  // 13-pixel line, as tall as the dialog's labels (the Windows metrics of the IPA faces
  // reserve more room below for a few deep glyphs, which are drawn all the same).
  static FontMetrics MetricsOf(FT_Face face, int pixelSize) {
    // Example with 1000 units per em, ascender 880 and descender −120 at 13 px: ascent
    // lround(11.44) = 11, descent lround(1.56) = 2, height 13.
    const double scale = static_cast<double>(pixelSize) / face->units_per_EM;
    FontMetrics metrics;
    metrics.ascent = static_cast<int>(std::lround(face->ascender * scale));
    metrics.descent = static_cast<int>(std::lround(-face->descender * scale));
    metrics.height = metrics.ascent + metrics.descent;
    return metrics;
  }

  // Returns null only for layout controls; otherwise it returns a glyph, which is empty if drawing
  // failed. The key puts the face slot in the high 32 bits so the same index in two faces does not
  // collide. The pointer stays valid because unordered_map does not move its elements on rehash.
  const Glyph* GlyphOf(char32_t point) const {
    if (IsLayoutControl(point)) return nullptr;
    auto [face, slot] = FaceFor(point);
    const FT_UInt index = FT_Get_Char_Index(face, point);
    const std::uint64_t key = (std::uint64_t{slot} << 32) | index;
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return &found->second;
    return &glyphs_.emplace(key, Draw(face, index)).first->second;
  }

  // The family's own face, or for a character it lacks the face fontconfig suggests for it
  // (slot 1 and up); the own face's missing-glyph box when none has it.
  std::pair<FT_Face, std::uint32_t> FaceFor(char32_t point) const {
    if (FT_Get_Char_Index(face_, point) != 0) return {face_, 0};
    // Each code point is searched at most once: the entry is reserved as 0 (no fallback), so a
    // failed search is not repeated.
    auto [found, added] = fallbackOf_.emplace(point, 0);
    if (added) found->second = FindFallback(point);
    if (found->second == 0) return {face_, 0};
    return {fallbacks_[found->second - 1], found->second};
  }

  // Returns a 1-based slot in fallbacks_, or 0. A file that is already open is reused and counts
  // only if it has the character. A newly opened face is kept even when it lacks the character, so
  // later code points can use it.
  std::uint32_t FindFallback(char32_t point) const {
    const std::optional<ResolvedFont> resolved = ResolveFont(spec_, point);
    if (!resolved) return 0;
    for (std::size_t i = 0; i < fallbackFiles_.size(); ++i) {
      if (fallbackFiles_[i] == resolved->file) {
        return FT_Get_Char_Index(fallbacks_[i], point) != 0 ? static_cast<std::uint32_t>(i + 1) : 0;
      }
    }
    FT_Face face = OpenFace(library_->get(), *resolved);
    if (face == nullptr) return 0;
    fallbacks_.push_back(face);
    fallbackFiles_.push_back(resolved->file);
    return FT_Get_Char_Index(face, point) != 0 ? static_cast<std::uint32_t>(fallbacks_.size()) : 0;
  }

  Glyph Draw(FT_Face face, FT_UInt index) const {
    Glyph glyph;
    if (FT_Load_Glyph(face, index, loadFlags_) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    if (embolden_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Embolden(slot);
    // The advance is in 26.6 fixed point; adding 32 before the shift rounds to the nearest pixel,
    // so 416 (6.5 px) gives 7.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    // A render failure keeps the advance but no ink, so the text still spaces correctly.
    if (FT_Render_Glyph(slot, renderMode_) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y) {
      // The pitch can be negative, hence the signed offset per row.
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
      for (int x = 0; x < glyph.width; ++x) {
        // Any pixel mode other than mono or gray leaves zero coverage.
        std::uint8_t value = 0;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
          // Mono bitmaps pack 8 pixels per byte, most significant bit first; each bit becomes 0 or
          // 255.
          value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
          value = row[x];
        }
        glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x] = value;
      }
    }
    return glyph;
  }

  std::shared_ptr<FontLibrary> library_;
  FontSpec spec_;
  FT_Face face_;
  FT_Int32 loadFlags_;
  FT_Render_Mode renderMode_;
  bool embolden_;
  bool underline_;
  FontMetrics metrics_;
  Underline underlineShape_;
  mutable std::unordered_map<std::uint64_t, Glyph> glyphs_;  // face slot and glyph index
  mutable std::unordered_map<char32_t, std::uint32_t> fallbackOf_;
  // Faces are closed in the destructor. Index i is slot i + 1, and fallbackFiles_ holds the file
  // name for each index.
  mutable std::vector<FT_Face> fallbacks_;
  mutable std::vector<std::string> fallbackFiles_;
};

}  // namespace

// No library, no resolved font or a face that will not open each ends in BlankFont.
std::unique_ptr<NativeFont> OpenFreeTypeFont(const std::shared_ptr<FontLibrary>& library,
                                             const FontSpec& spec) {
  if (library) {
    if (const std::optional<ResolvedFont> resolved = ResolveFont(spec)) {
      if (FT_Face face = OpenFace(library->get(), *resolved)) {
        return std::make_unique<FreeTypeFont>(library, face, *resolved, spec);
      }
    }
  }
  return std::make_unique<BlankFont>(spec);
}

}  // namespace kel::platform::x11
