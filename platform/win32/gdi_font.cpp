#include "platform/win32/gdi_font.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"

namespace kel::platform::win32 {
namespace {

constexpr double kPointsPerInch = 72.0;

// Width of the blank kept on each side of the pen's run: room for a glyph that reaches before
// its origin or past its advance (italics, 'j', 'f'). Cut back to the ink afterwards.
int SideRoomOf(const TEXTMETRICW& metrics) {
  return std::max(2, static_cast<int>(metrics.tmHeight) / 2);
}

// Grey anti-aliasing, never ClearType: the coverage must be one level per pixel.
constexpr DWORD kQuality = ANTIALIASED_QUALITY;

// Letters, digits and Japanese of the kinds the dialog shows: a face must draw them all.
constexpr wchar_t kDialogSample[] =
    L"BGM CD MP3 WAV 0123456789 ... Kelvadrin \u97F3\u697D\u7121\u3057\u80CC\u666F"
    L"\u8272\u306E\u6307\u5B9A\u30D8\u30EB\u30D7\u3001\uFF77\uFF6C\uFF9D\uFF7E\uFF99";

struct Face {
  std::wstring name;
  DWORD charset;
};

// Whether the font the system gives for a face draws every character of the sample, rather than
// some other font that holds only part of them.
bool DrawsTheDialog(const Face& face) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return false;
  HFONT font =
      CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, face.charset, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, kQuality, DEFAULT_PITCH | FF_DONTCARE, face.name.c_str());
  bool whole = false;
  if (font != nullptr) {
    HGDIOBJ previous = SelectObject(dc, font);
    constexpr int kLength = static_cast<int>(std::size(kDialogSample)) - 1;
    WORD glyphs[kLength] = {};
    whole = GetGlyphIndicesW(dc, kDialogSample, kLength, glyphs, GGI_MARK_NONEXISTING_GLYPHS) ==
                static_cast<DWORD>(kLength) &&
            std::none_of(std::begin(glyphs), std::end(glyphs),
                         [](WORD glyph) { return glyph == 0xFFFF; });
    SelectObject(dc, previous);
    DeleteObject(font);
  }
  DeleteDC(dc);
  return whole;
}

// Installed faces that say they hold Japanese, as the system lists them, proportional sans-serif
// ones first, like the dialog's own; the vertical ("@") forms left out.
std::vector<std::wstring> JapaneseFaces() {
  std::vector<std::pair<std::wstring, BYTE>> found;
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return {};
  LOGFONTW japanese{};
  japanese.lfCharSet = SHIFTJIS_CHARSET;
  EnumFontFamiliesExW(
      screen, &japanese,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list) -> int {
        auto& faces = *reinterpret_cast<std::vector<std::pair<std::wstring, BYTE>>*>(list);
        const bool listed = std::any_of(faces.begin(), faces.end(), [&](const auto& face) {
          return face.first == font->lfFaceName;
        });
        if (font->lfFaceName[0] != L'@' && !listed) {
          faces.emplace_back(font->lfFaceName, font->lfPitchAndFamily);
        }
        return 1;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  const auto unlikeTheDialog = [](BYTE pitchAndFamily) {
    return ((pitchAndFamily & 0x3) == FIXED_PITCH ? 2 : 0) +
           ((pitchAndFamily & 0xF0) == FF_ROMAN ? 1 : 0);
  };
  std::stable_sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
    return unlikeTheDialog(a.second) < unlikeTheDialog(b.second);
  });
  std::vector<std::wstring> names;
  for (auto& face : found) names.push_back(std::move(face.first));
  return names;
}

// The face the system's own windows write their messages in.
std::wstring SystemUiFace() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return {};
  return metrics.lfMessageFont.lfFaceName;
}

// The face asked for when the system draws the whole dialog with it. Without that face the
// system picks a font by character set alone, which may hold the Japanese but not the Latin
// letters and digits (a fallback font of ideographs and kana only): then the first of the usual
// Japanese interface faces that draws everything is taken, then the system's own interface face,
// then any installed Japanese face that does.
Face FaceFor(const FontSpec& spec) {
  static std::map<std::pair<std::string, int>, Face> chosen;
  const auto key = std::make_pair(spec.family, spec.charset);
  if (const auto known = chosen.find(key); known != chosen.end()) return known->second;
  const Face asked{Widen(spec.family).substr(0, LF_FACESIZE - 1), static_cast<DWORD>(spec.charset)};
  std::vector<Face> candidates{asked};
  for (const wchar_t* face : {L"MS PGothic", L"Meiryo UI", L"Yu Gothic UI"}) {
    candidates.push_back({face, SHIFTJIS_CHARSET});
  }
  if (std::wstring ui = SystemUiFace(); !ui.empty()) {
    candidates.push_back({std::move(ui), DEFAULT_CHARSET});
  }
  Face face = asked;
  bool found = false;
  for (const Face& candidate : candidates) {
    if ((found = DrawsTheDialog(candidate))) {
      face = candidate;
      break;
    }
  }
  if (!found) {
    for (std::wstring& name : JapaneseFaces()) {
      Face japanese{std::move(name), SHIFTJIS_CHARSET};
      if (DrawsTheDialog(japanese)) {
        face = std::move(japanese);
        break;
      }
    }
  }
  return chosen.emplace(key, face).first->second;
}

}  // namespace

GdiFont::GdiFont(const FontSpec& spec, int pixelsPerInch) {
  // A negative height asks for the character height, which is what a point size means.
  const int height =
      -std::max(1, static_cast<int>(std::lround(spec.points * pixelsPerInch / kPointsPerInch)));
  const Face face = FaceFor(spec);
  font_ =
      CreateFontW(height, 0, 0, 0, spec.weight, spec.italic ? TRUE : FALSE,
                  spec.underline ? TRUE : FALSE, FALSE, face.charset, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, kQuality, DEFAULT_PITCH | FF_DONTCARE, face.name.c_str());
  dc_ = CreateCompatibleDC(nullptr);
  if (!Usable()) return;
  dcFont_ = SelectObject(dc_, font_);
  GetTextMetricsW(dc_, &metrics_);
  SetTextColor(dc_, RGB(255, 255, 255));
  SetBkColor(dc_, RGB(0, 0, 0));
  SetBkMode(dc_, OPAQUE);
  SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

GdiFont::~GdiFont() {
  if (dc_ != nullptr) {
    if (dcFont_ != nullptr) SelectObject(dc_, dcFont_);
    if (dcBitmap_ != nullptr) SelectObject(dc_, dcBitmap_);
    DeleteDC(dc_);
  }
  if (canvas_ != nullptr) DeleteObject(canvas_);
  if (font_ != nullptr) DeleteObject(font_);
}

FontMetrics GdiFont::Metrics() const {
  // The ascent already holds the internal leading, so the cell height is one line.
  return {static_cast<int>(metrics_.tmAscent), static_cast<int>(metrics_.tmDescent),
          static_cast<int>(metrics_.tmHeight)};
}

int GdiFont::MeasureText(std::string_view utf8) const {
  const std::wstring text = Widen(utf8);
  SIZE extent{};
  if (!Usable() || text.empty() || text.size() > INT_MAX ||
      !GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &extent)) {
    return 0;
  }
  return static_cast<int>(extent.cx);
}

bool GdiFont::EnsureCanvas(int width, int height) const {
  if (canvas_ != nullptr && width <= canvasWidth_ && height <= canvasHeight_) return true;
  width = std::max(width, canvasWidth_);
  height = std::max(height, canvasHeight_);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, like the mask's rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP canvas = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (canvas == nullptr) return false;
  HGDIOBJ previous = SelectObject(dc_, canvas);
  if (dcBitmap_ == nullptr) dcBitmap_ = previous;
  if (canvas_ != nullptr) DeleteObject(canvas_);
  canvas_ = canvas;
  canvasBits_ = bits;
  canvasWidth_ = width;
  canvasHeight_ = height;
  return true;
}

TextMask GdiFont::RenderText(std::string_view utf8) const {
  TextMask mask;
  mask.baseline = static_cast<int>(metrics_.tmAscent);
  const std::wstring text = Widen(utf8);
  SIZE extent{};
  if (!Usable() || text.empty() || text.size() > INT_MAX / 2 ||
      !GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &extent)) {
    return mask;
  }
  mask.advance = static_cast<int>(extent.cx);
  const int room = SideRoomOf(metrics_);
  const int width = mask.advance + 2 * room;
  const int height = std::max<int>(metrics_.tmHeight, 1);
  if (!EnsureCanvas(width, height)) return mask;

  auto* pixels = static_cast<std::uint32_t*>(canvasBits_);
  GdiFlush();
  for (int row = 0; row < height; ++row) {
    std::memset(pixels + static_cast<std::ptrdiff_t>(row) * canvasWidth_, 0,
                static_cast<std::size_t>(width) * sizeof(std::uint32_t));
  }
  TextOutW(dc_, room, 0, text.c_str(), static_cast<int>(text.size()));
  GdiFlush();

  // Grey text: every channel carries the same coverage; the brightest one is taken all the same.
  auto coverageAt = [&](int x, int y) {
    const std::uint32_t pixel = pixels[static_cast<std::ptrdiff_t>(y) * canvasWidth_ + x];
    return static_cast<std::uint8_t>(
        std::max({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF}));
  };
  int first = width;
  int last = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (coverageAt(x, y) == 0) continue;
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  if (last < first) return mask;  // blanks only: an advance and no ink

  mask.width = last - first + 1;
  mask.height = height;
  mask.originX = first - room;  // the mask starts this far right of the pen
  mask.coverage.resize(static_cast<std::size_t>(mask.width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      mask.coverage[static_cast<std::size_t>(y) * mask.width + x] = coverageAt(first + x, y);
    }
  }
  return mask;
}

std::unique_ptr<NativeFont> Win32Platform::OpenFont(const FontSpec& spec) {
  // Points of a form's design, at its 96 dots per inch: a form on a denser screen asks for the
  // larger size itself.
  constexpr int kDesignDpi = 96;
  auto font = std::make_unique<GdiFont>(spec, kDesignDpi);
  if (!font->Usable()) return nullptr;
  return font;
}

}  // namespace kel::platform::win32
