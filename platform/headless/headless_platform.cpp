#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/folders.h"

namespace kel::platform::headless {

namespace {

std::string RectText(const PixelRect& r) {
  char text[64];
  std::snprintf(text, sizeof text, "%d,%d,%d,%d", r.x, r.y, r.width, r.height);
  return text;
}

// The program owns its window objects; the platform keeps the real ones for the tests to read.
class WindowProxy : public NativeWindow {
 public:
  explicit WindowProxy(HeadlessWindow& window) : window_(window) {}
  NativeHandle Handle() const override { return window_.Handle(); }
  void Move(PixelRect placement) override { window_.Move(placement); }
  void Show() override { window_.Show(); }
  void Hide() override { window_.Hide(); }
  void MakeTopmost() override { window_.MakeTopmost(); }
  bool BecomeChildOf(NativeHandle host) override { return window_.BecomeChildOf(host); }
  SharedPixels LendBuffer(PixelSize size) override { return window_.LendBuffer(size); }
  void Present(PixelView image, std::span<const PixelRect> damaged) override {
    window_.Present(image, damaged);
  }
  void SetPointerShape(PointerShape shape) override { window_.SetPointerShape(shape); }

 private:
  HeadlessWindow& window_;
};

}  // namespace

HeadlessWindow::HeadlessWindow(HeadlessPlatform& owner, NativeHandle handle, WindowSpec spec,
                               WindowEvents& events)
    : owner_(owner), handle_(handle), spec_(std::move(spec)), events_(events) {
  parent_ = spec_.parent;
}

void HeadlessWindow::Move(PixelRect placement) {
  spec_.placement = placement;
  owner_.calls.push_back("Move " + spec_.title + " " + RectText(placement));
}

void HeadlessWindow::Show() {
  visible_ = true;
  owner_.calls.push_back("Show " + spec_.title);
}

void HeadlessWindow::Hide() {
  visible_ = false;
  owner_.calls.push_back("Hide " + spec_.title);
}

void HeadlessWindow::MakeTopmost() {
  topmost_ = true;
  owner_.calls.push_back("MakeTopmost " + spec_.title);
}

bool HeadlessWindow::BecomeChildOf(NativeHandle host) {
  owner_.calls.push_back("BecomeChildOf " + std::to_string(host));
  if (!owner_.WindowRect(host)) return false;
  parent_ = host;
  return true;
}

SharedPixels HeadlessWindow::LendBuffer(PixelSize size) {
  // Like a real window's buffer: fresh and black.
  const std::size_t count =
      static_cast<std::size_t>(std::max(size.width, 0)) * std::max(size.height, 0);
  auto* pixels = static_cast<Pixel*>(std::calloc(std::max<std::size_t>(count, 1), sizeof(Pixel)));
  if (pixels == nullptr) return {};
  lent_ = {std::shared_ptr<Pixel>(pixels, [](Pixel* p) { std::free(p); }), size.width, size.height,
           size.width};
  return lent_;
}

void HeadlessWindow::Present(PixelView image, std::span<const PixelRect> damaged) {
  ++presents_;
  if (image.pixels != lent_.pixels.get()) ++copiedPresents_;
  // What the screen shows is kept apart from the buffer, so a test sees only what was presented.
  lastDamage_.assign(damaged.begin(), damaged.end());
  if (shown_.width != image.width || shown_.height != image.height) {
    shown_.width = image.width;
    shown_.height = image.height;
    shown_.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  }
  for (const PixelRect& area : damaged) {
    const int left = std::max(area.x, 0);
    const int right = std::min(area.x + area.width, image.width);
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, image.height); ++y) {
      if (right <= left) break;
      std::copy(image.pixels + static_cast<std::size_t>(y) * image.stride + left,
                image.pixels + static_cast<std::size_t>(y) * image.stride + right,
                shown_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width + left);
    }
  }
}

MciReply HeadlessMedia::SendCommand(std::string_view command, std::size_t answerCapacity) {
  calls_.push_back("mci " + std::string(command));
  MciReply reply = responder ? responder(command) : MciReply{263, {}};
  if (reply.code != 0 || answerCapacity == 0) reply.answer.clear();
  if (answerCapacity > 0 && reply.answer.size() > answerCapacity - 1) {
    reply.answer.resize(answerCapacity - 1);
  }
  return reply;
}

std::string HeadlessMedia::ErrorText(std::uint32_t code) {
  return "error " + std::to_string(code);
}

bool HeadlessMedia::PlayLoopingSound(std::string_view path) {
  calls_.push_back("PlayLoopingSound " + std::string(path));
  return waveDevices > 0;
}

void HeadlessMedia::StopSound() {
  calls_.push_back("StopSound");
}

HeadlessPlatform::HeadlessPlatform(PixelSize screen)
    : screen_(screen),
      programFolder_(DefaultProgramFolder()),
      userFolder_(DefaultUserSettingsFolder()) {}

HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::SetFolders(std::filesystem::path program, std::filesystem::path user) {
  programFolder_ = std::move(program);
  userFolder_ = std::move(user);
}

NativeHandle HeadlessPlatform::AddForeignWindow(std::string title, PixelRect area) {
  const NativeHandle handle = nextHandle_++;
  foreign_[handle] = {std::move(title), area};
  return handle;
}

void HeadlessPlatform::RemoveForeignWindow(NativeHandle window) {
  foreign_.erase(window);
  // Our windows living inside it go with it, as they would on a real desktop.
  for (auto& ours : windows_) {
    if (ours->ParentWindow() == window) ours->Events().Destroyed();
  }
}

void HeadlessPlatform::Advance(LoopClient& client, std::int64_t milliseconds) {
  const std::int64_t end = now_ + milliseconds;
  while (!client.Ended()) {
    const auto due = client.NextDeadline();
    if (!due || *due > end) break;
    now_ = std::max(now_, *due);
    client.RunDueTimers(now_);
  }
  now_ = std::max(now_, end);
}

void HeadlessPlatform::RunEventLoop(LoopClient& client) {
  calls.push_back("RunEventLoop");
  Advance(client, runBudget_);
}

HeadlessWindow* HeadlessPlatform::WindowTitled(std::string_view title) const {
  // The newest: a test that starts the program again looks at the latest run's window.
  for (auto window = windows_.rbegin(); window != windows_.rend(); ++window) {
    if ((*window)->Spec().title == title) return window->get();
  }
  return nullptr;
}

void HeadlessPlatform::CopyDesktop(PixelRect area, PixelTarget target) {
  calls.push_back("CopyDesktop " + RectText(area));
  for (int y = 0; y < std::min(area.height, target.height); ++y) {
    Pixel* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
    for (int x = 0; x < std::min(area.width, target.width); ++x) {
      const int dx = area.x + x;
      const int dy = area.y + y;
      const bool onDesktop = dx >= 0 && dy >= 0 && dx < desktop_.width && dy < desktop_.height;
      row[x] = onDesktop ? desktop_.pixels[static_cast<std::size_t>(dy) * desktop_.width + dx] : 0;
    }
  }
}

std::unique_ptr<NativeWindow> HeadlessPlatform::CreateNativeWindow(const WindowSpec& spec,
                                                                   WindowEvents& events) {
  calls.push_back("CreateWindow " + spec.title);
  windows_.push_back(std::make_unique<HeadlessWindow>(*this, nextHandle_++, spec, events));
  return std::make_unique<WindowProxy>(*windows_.back());
}

bool HeadlessPlatform::TopLevelWindowExists(std::string_view title) {
  calls.push_back("FindWindow " + std::string(title));
  for (const auto& [handle, window] : foreign_) {
    if (window.title == title) return true;
  }
  for (const auto& window : windows_) {
    if (window->ParentWindow() == 0 && window->Spec().title == title) return true;
  }
  return false;
}

std::optional<PixelRect> HeadlessPlatform::WindowRect(NativeHandle window) {
  if (auto found = foreign_.find(window); found != foreign_.end()) return found->second.area;
  for (const auto& ours : windows_) {
    if (ours->Handle() == window) return ours->Placement();
  }
  return std::nullopt;
}

int HeadlessPlatform::ShowCursor(bool show) {
  cursorCount_ += show ? 1 : -1;
  calls.push_back(std::string("ShowCursor(") + (show ? "1" : "0") + ") -> " +
                  std::to_string(cursorCount_));
  return cursorCount_;
}

void HeadlessPlatform::ReArmScreenSaver() {
  calls.push_back("ReArmScreenSaver");
}

PixelBuffer NeutralDesktop(PixelSize size) {
  PixelBuffer desktop{size.width, size.height, {}};
  desktop.pixels.resize(static_cast<std::size_t>(std::max(size.width, 0)) *
                        std::max(size.height, 0));
  const auto at = [&](int x, int y) -> Pixel& {
    return desktop.pixels[static_cast<std::size_t>(y) * size.width + x];
  };
  // A teal-to-slate gradient, like a plain desktop wallpaper.
  for (int y = 0; y < size.height; ++y) {
    const int t = size.height > 1 ? y * 255 / (size.height - 1) : 0;
    const Pixel colour = (Pixel(40 + t / 8) << 16) | (Pixel(110 - t / 6) << 8) | Pixel(130 - t / 5);
    for (int x = 0; x < size.width; ++x) at(x, y) = colour;
  }
  // Two light windows with dark title bars, and a task bar.
  const auto fill = [&](PixelRect r, Pixel colour) {
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, size.height); ++y) {
      for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, size.width); ++x)
        at(x, y) = colour;
    }
  };
  const auto window = [&](int x, int y, int w, int h) {
    fill({x, y, w, h}, 0xE8E8E4);
    fill({x, y, w, 22}, 0x2F4F7F);
    for (int line = y + 40; line < y + h - 20; line += 18)
      fill({x + 16, line, w * 2 / 3, 6}, 0xB8B8B4);
  };
  window(size.width / 12, size.height / 10, size.width * 5 / 12, size.height / 2);
  window(size.width * 7 / 12, size.height / 4, size.width / 3, size.height * 2 / 5);
  fill({0, size.height - 32, size.width, 32}, 0x202428);
  return desktop;
}

}  // namespace kel::platform::headless
