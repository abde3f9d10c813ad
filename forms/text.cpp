/*
 * Splits text into lines at line feeds and, given a width, by the font's measured width,
 * preferring to break at blanks. Offsets step over whole UTF-8 characters by skipping continuation
 * bytes. A line is drawn by placing the font's coverage mask at the pen, clipping it to the clip
 * rectangle and the surface, writing ink where coverage is full and blending where it is partial.
 */
#include "forms/text.h"

#include <algorithm>

namespace kel::forms {

namespace {

// A UTF-8 continuation byte has the form 10xxxxxx; skipping these keeps offsets on a character's
// first byte.
bool Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

Pixel Blend(Pixel under, Pixel ink, unsigned coverage) {
  const auto mix = [&](int shift) {
    const unsigned a = (ink >> shift) & 0xFF;
    const unsigned b = (under >> shift) & 0xFF;
    // Each channel is rounded: ink 255 over 0 at coverage 128 gives (32640 + 127) / 255 = 128. The
    // top byte of the result stays zero.
    return ((a * coverage + b * (255 - coverage) + 127) / 255) << shift;
  };
  return mix(16) | mix(8) | mix(0);
}

// Breaks one paragraph (no line feeds) into lines no wider than `width`.
void BreakParagraph(const platform::NativeFont& font, std::string_view text, int width,
                    std::vector<std::string>& lines) {
  while (!text.empty()) {
    if (font.MeasureText(text) <= width) {
      lines.emplace_back(text);
      return;
    }
    // The longest start that fits, ending before a blank when there is one.
    std::size_t fits = 0;
    std::size_t lastBlank = std::string_view::npos;
    for (std::size_t next = NextCharacter(text, 0); next <= text.size();
         next = NextCharacter(text, next)) {
      // A blank right after text that fits is a place to break, whether or not it fits itself.
      if (text[next - 1] == ' ' && fits == next - 1) lastBlank = next - 1;
      if (font.MeasureText(text.substr(0, next)) > width) break;
      fits = next;
      // NextCharacter stays at the end of the text, so without this stop the loop would repeat
      // there forever.
      if (next == text.size()) break;
    }
    // For "ab cd" where only "ab c" fits, lastBlank is 2 and the line is "ab". A blank at offset 0
    // would give an empty line, so the break then falls after the last character that fits.
    std::size_t end = lastBlank != std::string_view::npos && lastBlank > 0 ? lastBlank : fits;
    if (end == 0) end = NextCharacter(text, 0);  // not even one character fits: it goes alone
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
}

}  // namespace

std::size_t NextCharacter(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  ++at;
  while (at < text.size() && Continuation(text[at])) ++at;
  return at;
}

std::size_t PreviousCharacter(std::string_view text, std::size_t at) {
  at = std::min(at, text.size());
  if (at == 0) return 0;
  --at;
  while (at > 0 && Continuation(text[at])) --at;
  return at;
}

std::vector<std::string> BreakLines(const platform::NativeFont& font, std::string_view text,
                                    int width) {
  std::vector<std::string> lines;
  for (;;) {
    const std::size_t feed = text.find('\n');
    std::string_view paragraph = text.substr(0, feed);
    // A carriage return before the feed is dropped, so "a\r\nb\n" gives "a", "b" and a final empty
    // line. Empty text gives one empty line.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    if (width > 0 && !paragraph.empty()) {
      BreakParagraph(font, paragraph, width, lines);
    } else {
      lines.emplace_back(paragraph);
    }
    if (feed == std::string_view::npos) break;
    text.remove_prefix(feed + 1);
  }
  return lines;
}

void DrawTextLine(Surface& target, const platform::NativeFont& font, std::string_view line, int x,
                  int top, Pixel ink, const PixelRect& clip) {
  if (line.empty()) return;
  const platform::TextMask mask = font.RenderText(line);
  const int left = x + mask.originX;  // the mask starts this far right of the pen
  // Puts the mask's baseline row on the font's baseline, which lies ascent pixels below the line's
  // top.
  const int maskTop = top + font.Metrics().ascent - mask.baseline;
  // Clipping to both rectangles keeps Row(y) and the coverage index inside their buffers.
  const PixelRect area = Intersect(Intersect({left, maskTop, mask.width, mask.height}, clip),
                                   {0, 0, target.DeviceWidth(), target.DeviceHeight()});
  if (area.Empty()) return;
  for (int y = area.y; y < area.y + area.height; ++y) {
    const std::uint8_t* coverage =
        mask.coverage.data() + static_cast<std::size_t>(y - maskTop) * mask.width;
    Pixel* out = target.Row(y);
    for (int px = area.x; px < area.x + area.width; ++px) {
      const unsigned c = coverage[px - left];
      if (c == 255) {
        out[px] = ink;
      } else if (c != 0) {
        out[px] = Blend(out[px], ink, c);
      }
    }
  }
  // Only the clipped area is recorded as changed.
  target.Touch(area);
}

}  // namespace kel::forms
