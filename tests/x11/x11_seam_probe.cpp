// Drives the X11 port's dialog seam for the scripted tests: reads one command a line from
// standard input and answers one line each; what a window reports arrives as "event ..." lines.
//
//   font FAMILY POINTS [underline] TEXT   resolved family, metrics and ink width of TEXT
//   dialog X Y WIDTH HEIGHT TITLE          opens a dialog window showing a gradient and text
//   prepare X Y WIDTH HEIGHT TITLE         the same dialog, not shown yet; "show" shows it
//   text FAMILY POINTS TEXT                draws TEXT into the dialog (white on its gradient)
//   pointer                                the pointer's screen position
//   at X Y                                 what lies under a screen point (ours/foreign/nothing)
//   rect ID                                a window's rectangle, frame included
//   shape arrow|busy|hand                  the pointer's shape over the dialog
//   focus                                  the dialog asks for the keyboard
//   open ADDRESS                           opens an address
//   zoom X Y W H X Y W H                   the zoom animation
//   colour | file                          the two choosers, over the dialog
//   close                                  destroys the dialog
//   lend ID X Y W H                        a borderless window at that place, drawn in the
//                                          buffer it lends; not shown yet
//   fill ID SEED X Y W H                   paints that part of its buffer with the pattern of
//                                          SEED and presents the part
//   capture ID                             reads the screen under the window into its buffer
//   reveal ID                              shows the window and presents its whole buffer
//   grow ID W H                            makes the window larger, its buffer as it was
//   drop ID                                destroys the window
//   quit
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/classic_colours.h"
#include "platform/damage.h"
#include "platform/linux/audio/linux_media.h"
#include "platform/x11/text/font_resolver.h"
#include "platform/x11/x11_port.h"

namespace {

using namespace kel::platform;

void Answer(const std::string& line) {
  std::cout << line << std::endl;
}

// Family names are one word on the command line: "ＭＳ_Ｐゴシック" is "ＭＳ Ｐゴシック".
std::string FamilyOf(std::string word) {
  std::replace(word.begin(), word.end(), '_', ' ');
  return word;
}

std::string RestOf(std::istringstream& words) {
  std::string rest;
  std::getline(words >> std::ws, rest);
  return rest;
}

int InkWidth(const TextMask& mask) {
  int left = mask.width;
  int right = -1;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      if (mask.coverage[static_cast<std::size_t>(y) * mask.width + x] >= 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  return right < left ? 0 : right - left + 1;
}

long Coverage(const TextMask& mask) {
  long sum = 0;
  for (const std::uint8_t value : mask.coverage) sum += value;
  return sum;
}

class Probe final : public LoopClient, public WindowEvents {
 public:
  explicit Probe(Platform& os) : os_(os) {}

  // LoopClient: standard input is read between events, every 20 ms.
  std::optional<std::int64_t> NextDeadline() const override { return nextRead_; }
  void RunDueTimers(std::int64_t now) override {
    ReadCommands();
    nextRead_ = now + 20;
  }
  bool Ended() const override { return ended_; }

  // WindowEvents.
  void KeyDown(int key, int shift) override { Event("key-down " + Numbers(key, shift)); }
  void KeyUp(int key, int shift) override { Event("key-up " + Numbers(key, shift)); }
  void CharTyped(std::string_view text) override { Event("char " + std::string(text)); }
  void MouseDown(MouseButton b, int shift, int x, int y) override {
    Event("mouse-down " + Numbers(static_cast<int>(b), shift) + " " + Numbers(x, y));
  }
  void MouseUp(MouseButton b, int shift, int x, int y) override {
    Event("mouse-up " + Numbers(static_cast<int>(b), shift) + " " + Numbers(x, y));
  }
  void MouseMove(int, int, int, int) override {}
  void Resized(PixelSize size) override { Event("resized " + Numbers(size.width, size.height)); }
  void FocusChanged(bool has) override { Event(has ? "focus in" : "focus out"); }
  void Exposed(const PixelRect&) override { Present(); }
  void CloseRequested() override { Event("close-requested"); }
  void Destroyed() override { Event("destroyed"); }

 private:
  static std::string Numbers(int a, int b) { return std::to_string(a) + " " + std::to_string(b); }
  void Event(const std::string& what) { Answer("event " + what); }

  void ReadCommands() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    while (!ended_ && poll(&input, 1, 0) > 0) {
      std::string line;
      if (!std::getline(std::cin, line)) {
        ended_ = true;
        return;
      }
      Run(line);
    }
  }

  void Run(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "font") {
      std::string family;
      double points = 0;
      words >> family >> points;
      FontCommand(FamilyOf(family), points, RestOf(words));
    } else if (command == "dialog" || command == "prepare") {
      PixelRect placement;
      words >> placement.x >> placement.y >> placement.width >> placement.height;
      OpenDialog(placement, RestOf(words), command == "dialog");
    } else if (command == "show") {
      if (window_) window_->Show();
      Present();
      Answer("shown");
    } else if (command == "text") {
      std::string family;
      double points = 0;
      words >> family >> points;
      DrawText(FamilyOf(family), points, RestOf(words));
    } else if (command == "pointer") {
      const auto at = os_.PointerPosition();
      Answer(at ? "pointer " + Numbers(at->x, at->y) : "pointer none");
    } else if (command == "at") {
      PixelPoint point;
      words >> point.x >> point.y;
      const WindowAtPoint hit = os_.WindowAt(point);
      const char* kinds[] = {"nothing", "ours", "foreign"};
      Answer(std::string("at ") + kinds[static_cast<int>(hit.kind)] + " " +
             std::to_string(hit.window));
    } else if (command == "rect") {
      NativeHandle id = 0;
      words >> id;
      const auto rect = os_.WindowRect(id);
      Answer(rect ? "rect " + Numbers(rect->x, rect->y) + " " + Numbers(rect->width, rect->height)
                  : "rect none");
    } else if (command == "shape") {
      const std::string name = RestOf(words);
      const PointerShape shape = name == "busy"   ? PointerShape::Busy
                                 : name == "hand" ? PointerShape::Hand
                                                  : PointerShape::Arrow;
      if (window_) window_->SetPointerShape(shape);
      Answer("shape " + name);
    } else if (command == "focus") {
      if (window_) window_->TakeKeyboard();
      Answer("focus asked");
    } else if (command == "open") {
      os_.OpenAddress(RestOf(words));
      Answer("opened");
    } else if (command == "zoom") {
      PixelRect from;
      PixelRect to;
      words >> from.x >> from.y >> from.width >> from.height >> to.x >> to.y >> to.width >>
          to.height;
      os_.AnimateZoom(from, to);
      Answer("zoomed");
    } else if (command == "colour") {
      ColourChooserRequest request{window_ ? window_->Handle() : 0, {}};
      for (int i = 0; i < 16; ++i) request.presets.push_back(ClassicSystemColour(i).value_or(0));
      const auto colour = os_.ChooseColour(request);
      Answer(colour ? "colour " + std::to_string(*colour) : "colour none");
    } else if (command == "file") {
      const OpenFileRequest request{window_ ? window_->Handle() : 0, "ﾌｧｲﾙを開く",
                                    "BGMﾌｧｲﾙ (MP3 WAV)", "*.MP3;*.WAV"};
      const auto path = os_.ChooseOpenFile(request);
      Answer(path ? "file " + *path : "file none");
    } else if (command == "close") {
      window_.reset();
      Answer("closed");
    } else if (command == "lend" || command == "fill" || command == "capture" ||
               command == "reveal" || command == "grow" || command == "drop") {
      LentWindowCommand(command, words);
    } else if (command == "quit") {
      ended_ = true;
    }
  }

  void FontCommand(const std::string& family, double points, std::string text) {
    FontSpec spec{family, points};
    if (text.rfind("underline ", 0) == 0) {
      spec.underline = true;
      text.erase(0, 10);
    }
    const auto resolved = kel::platform::x11::ResolveFont(spec);
    const auto font = os_.OpenFont(spec);
    const FontMetrics metrics = font->Metrics();
    const TextMask mask = font->RenderText(text);
    Answer("font family=" + (resolved ? resolved->family : std::string("none")) +
           " pixels=" + std::to_string(kel::platform::x11::PixelSizeOf(points)) + " ascent=" +
           std::to_string(metrics.ascent) + " descent=" + std::to_string(metrics.descent) +
           " height=" + std::to_string(metrics.height) +
           " advance=" + std::to_string(font->MeasureText(text)) +
           " ink=" + std::to_string(InkWidth(mask)) + " mask=" + std::to_string(mask.width) + "x" +
           std::to_string(mask.height) + " baseline=" + std::to_string(mask.baseline) +
           " coverage=" + std::to_string(Coverage(mask)));
  }

  void OpenDialog(PixelRect placement, const std::string& title, bool show) {
    WindowSpec spec;
    spec.role = WindowRole::Dialog;
    spec.title = title;
    spec.placement = placement;
    window_ = os_.CreateNativeWindow(spec, *this);
    image_.width = placement.width;
    image_.height = placement.height;
    image_.pixels.resize(static_cast<std::size_t>(placement.width) * placement.height);
    // Dark blue at the top and bottom, pale in the middle, as the dialog's own panel.
    for (int y = 0; y < image_.height; ++y) {
      const int v = 220 * std::min(y, image_.height - 1 - y) * 2 / std::max(image_.height, 1);
      for (int x = 0; x < image_.width; ++x) {
        image_.pixels[static_cast<std::size_t>(y) * image_.width + x] =
            static_cast<Pixel>((v << 16) | (v << 8) | (v + 30));
      }
    }
    penY_ = 8;
    window_->Move(placement);
    if (show) {
      window_->Show();
      Present();
    }
    Answer("dialog " + std::to_string(window_->Handle()));
  }

  void DrawText(const std::string& family, double points, const std::string& text) {
    const auto font = os_.OpenFont(FontSpec{family, points});
    const TextMask mask = font->RenderText(text);
    const int left = 8 + mask.originX;
    for (int y = 0; y < mask.height; ++y) {
      for (int x = 0; x < mask.width; ++x) {
        const int px = left + x;
        const int py = penY_ + y;
        if (px < 0 || py < 0 || px >= image_.width || py >= image_.height) continue;
        Pixel& pixel = image_.pixels[static_cast<std::size_t>(py) * image_.width + px];
        const unsigned a = mask.coverage[static_cast<std::size_t>(y) * mask.width + x];
        const auto blend = [a](Pixel under, int shift) {
          const unsigned c = (under >> shift) & 0xFF;
          return ((c * (255 - a) + 0xFF * a) / 255) << shift;
        };
        pixel = blend(pixel, 16) | blend(pixel, 8) | blend(pixel, 0);
      }
    }
    penY_ += font->Metrics().height + 4;
    Present();
    Answer("drawn");
  }

  // A window drawn in its own buffer, as the full-screen display is.
  struct LentWindow {
    std::unique_ptr<NativeWindow> window;
    SharedPixels buffer;
    PixelRect placement;
  };

  // A pattern that changes along both axes, so a row or a column out of place shows.
  static Pixel Pattern(int seed, int x, int y) {
    return static_cast<Pixel>((((x * 7 + seed * 40) & 0xFF) << 16) |
                              (((y * 3 + seed * 80) & 0xFF) << 8) |
                              ((x + 2 * y + seed * 60) & 0xFF));
  }

  void LentWindowCommand(const std::string& command, std::istringstream& words) {
    int id = 0;
    words >> id;
    if (command == "lend") {
      LentWindow lent;
      words >> lent.placement.x >> lent.placement.y >> lent.placement.width >>
          lent.placement.height;
      WindowSpec spec;
      spec.role = WindowRole::FullScreenDisplay;
      spec.takesInput = false;
      spec.placement = lent.placement;
      lent.window = os_.CreateNativeWindow(spec, *this);
      lent.buffer = lent.window->LendBuffer({lent.placement.width, lent.placement.height});
      const bool lentOne = static_cast<bool>(lent.buffer);
      lentWindows_[id] = std::move(lent);
      Answer(lentOne ? "lent" : "lent none");
      return;
    }
    const auto found = lentWindows_.find(id);
    if (found == lentWindows_.end() || !found->second.buffer) {
      Answer(command + " none");
      return;
    }
    LentWindow& lent = found->second;
    const SharedPixels& buffer = lent.buffer;
    const PixelView view{buffer.pixels.get(), buffer.width, buffer.height, buffer.stride};
    PixelRect area{0, 0, buffer.width, buffer.height};
    if (command == "fill") {
      int seed = 0;
      words >> seed >> area.x >> area.y >> area.width >> area.height;
      area = Intersect(area, {0, 0, buffer.width, buffer.height});
      for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
          buffer.pixels.get()[static_cast<std::ptrdiff_t>(y) * buffer.stride + x] =
              Pattern(seed, x, y);
        }
      }
      lent.window->Present(view, {&area, 1});
    } else if (command == "capture") {
      os_.CopyDesktop(lent.placement, buffer);
    } else if (command == "reveal") {
      lent.window->Show();
      lent.window->Present(view, {&area, 1});
    } else if (command == "grow") {
      words >> lent.placement.width >> lent.placement.height;
      lent.window->Move(lent.placement);
    } else if (command == "drop") {
      lentWindows_.erase(found);
    }
    Answer(command + " done");
  }

  void Present() {
    if (!window_ || image_.pixels.empty()) return;
    const PixelRect all{0, 0, image_.width, image_.height};
    window_->Present({image_.pixels.data(), image_.width, image_.height, image_.width}, {&all, 1});
  }

  Platform& os_;
  std::unique_ptr<NativeWindow> window_;
  PixelBuffer image_;
  std::map<int, LentWindow> lentWindows_;
  int penY_ = 8;
  std::int64_t nextRead_ = 0;
  bool ended_ = false;
};

}  // namespace

int main() {
  std::string whyNot;
  const std::unique_ptr<Platform> os = x11::OpenX11Platform(CreateLinuxMultimedia(), whyNot);
  if (!os) return 1;
  Probe probe(*os);
  Answer("ready");
  os->RunEventLoop(probe);
  return 0;
}
