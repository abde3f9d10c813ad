/*
 * Turns a program's font request into a fontconfig pattern, asks fontconfig for the best match and
 * reads back the file, face index, family and rendering hints. The family names are substituted
 * and the size is converted to pixels before the pattern is built. The same pixel size goes into
 * both the pattern and the result. Small helpers own each pattern and read single properties,
 * keeping defaults when a property is absent.
 */
#include "platform/x11/text/font_resolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace kel::platform::x11 {

namespace {

// The font charset value for Japanese; a request with it adds a Japanese language hint to the
// pattern.
constexpr int kShiftJisCharset = 128;

// Windows' Japanese UI fonts, in their Japanese and their Latin names, and the IPA face of
// the same design: proportional with proportional, fixed pitch with fixed pitch.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kFamilySubstitutes{{
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"MS PGothic", "IPAPGothic"},
    {"ＭＳ ゴシック", "IPAGothic"},
    {"MS Gothic", "IPAGothic"},
}};

// Only A–Z are folded, so names that differ only in ASCII case match; the four-iterator equal also
// requires equal lengths.
bool SameAsciiName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

// The pointer stays valid only until the next call with the same storage, so each result is added
// to the pattern before the next Text call.
const FcChar8* Text(std::string_view text, std::string& storage) {
  storage.assign(text);
  return reinterpret_cast<const FcChar8*>(storage.c_str());
}

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Absent properties keep the defaults of hinting on with slight style, so a match that says
// nothing gets Slight; any style other than none or slight maps to Full.
Hinting HintingOf(const FcPattern* match) {
  FcBool hinting = FcTrue;
  FcPatternGetBool(match, FC_HINTING, 0, &hinting);
  if (!hinting) return Hinting::None;
  int style = FC_HINT_SLIGHT;
  FcPatternGetInteger(match, FC_HINT_STYLE, 0, &style);
  if (style == FC_HINT_NONE) return Hinting::None;
  return style == FC_HINT_SLIGHT ? Hinting::Slight : Hinting::Full;
}

// The value points into the match, so it is copied into a std::string before the match is
// destroyed; an absent property gives an empty string.
std::string StringOf(const FcPattern* match, const char* property) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(match, property, 0, &value) != FcResultMatch || value == nullptr) {
    return {};
  }
  return reinterpret_cast<const char*>(value);
}

}  // namespace

std::string_view SubstituteFamily(std::string_view family) {
  for (const auto& [windowsName, substitute] : kFamilySubstitutes) {
    if (family == windowsName || SameAsciiName(family, windowsName)) return substitute;
  }
  return family;
}

// Non-finite or non-positive sizes give 1 px; otherwise points times 96/72 is rounded half away
// from zero and kept within 1..1000. Example: 9.75 pt × 4/3 = 13.0, giving 13; 9 pt gives 12.
int PixelSizeOf(double points) {
  if (!std::isfinite(points) || points <= 0) return 1;
  return static_cast<int>(std::clamp(std::lround(points * 96.0 / 72.0), 1L, 1000L));
}

std::optional<ResolvedFont> ResolveFont(const FontSpec& spec, std::optional<char32_t> mustDraw) {
  if (!FcInit()) return std::nullopt;
  const int pixelSize = PixelSizeOf(spec.points);
  Pattern pattern(FcPatternCreate());
  if (!pattern) return std::nullopt;
  std::string storage;
  // The substitute first, the program's own name after it: a system that does have the
  // Windows font (or an alias for it) still gets a face, and fontconfig's usual fallback
  // for Japanese text comes last.
  const std::string_view substitute = SubstituteFamily(spec.family);
  FcPatternAddString(pattern.get(), FC_FAMILY, Text(substitute, storage));
  // The program's own name goes second, and only when substitution changed it.
  if (substitute != spec.family && !spec.family.empty()) {
    FcPatternAddString(pattern.get(), FC_FAMILY, Text(spec.family, storage));
  }
  if (spec.charset == kShiftJisCharset) {
    FcPatternAddString(pattern.get(), FC_LANG, Text("ja", storage));
  }
  FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelSize);
  // The weight is clamped to the OpenType range 1..1000 before it is converted to fontconfig's
  // scale.
  FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                      FcWeightFromOpenType(std::clamp(spec.weight, 1, 1000)));
  FcPatternAddInteger(pattern.get(), FC_SLANT, spec.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // For a fallback lookup, a one-character set makes fontconfig prefer faces that cover that
  // character.
  if (mustDraw) {
    FcCharSet* characters = FcCharSetCreate();
    FcCharSetAddChar(characters, *mustDraw);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, characters);
    FcCharSetDestroy(characters);
  }
  // Configuration substitutions and then defaults must run before matching, so aliases and default
  // properties such as hinting are filled in.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  if (!match) return std::nullopt;
  ResolvedFont font;
  font.file = StringOf(match.get(), FC_FILE);
  // A match with no file path cannot be opened, so it counts as no font.
  if (font.file.empty()) return std::nullopt;
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &font.faceIndex);
  font.family = StringOf(match.get(), FC_FAMILY);
  font.pixelSize = pixelSize;
  font.hinting = HintingOf(match.get());
  FcBool antialias = FcTrue;
  FcPatternGetBool(match.get(), FC_ANTIALIAS, 0, &antialias);
  font.antialias = antialias != FcFalse;
  FcBool embolden = FcFalse;
  FcPatternGetBool(match.get(), FC_EMBOLDEN, 0, &embolden);
  font.embolden = embolden != FcFalse;
  return font;
}

}  // namespace kel::platform::x11
