/*
 * Runs the program against an imaginary desktop: most Platform calls log a record in calls and
 * then answer from state the test set up. Windows the program makes live in windows_ and reach the
 * program through WindowProxy, while foreign windows live in foreign_. Both kinds take their
 * handles from nextHandle_, and WindowAt walks stacking_ from the top. Time moves only through
 * Advance, which runs the client's due timers; RunEventLoop plays the scripted steps before
 * spending its run budget. Chooser answers and media replies come from queues and a responder that
 * the test fills.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/classic_colours.h"
#include "platform/desktop_sources.h"
#include "platform/folders.h"
#include "platform/headless/headless_font.h"
#include "platform/shared_pixels.h"

namespace kel::platform::headless {

namespace {

bool Contains(const PixelRect& area, PixelPoint point) {
  return point.x >= area.x && point.y >= area.y && point.x < area.x + area.width &&
         point.y < area.y + area.height;
}

// The program owns its window objects; the platform keeps the real ones for the tests to read.
// When the program drops its window, the real one lets go of the program's events.
class WindowProxy : public NativeWindow {
 public:
  explicit WindowProxy(HeadlessWindow& window) : window_(window) {}
  // Releasing on destruction lets the real window outlive the program's object, so tests can still
  // read it after the program lets go.
  ~WindowProxy() override { window_.Release(); }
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
  void TakeKeyboard() override { window_.TakeKeyboard(); }

 private:
  HeadlessWindow& window_;
};

// A picture another program keeps, as the platform reads it by its id.
class PublishedSource final : public DesktopSource {
 public:
  explicit PublishedSource(const Published& published) : published_(published) {}
  std::optional<PixelSize> PictureSize() override {
    // Absent and Stale give no size; Unreadable still reports a size, but Read then fails, as with
    // a picture that vanishes between the two calls.
    if (published_.state == Published::State::Absent ||
        published_.state == Published::State::Stale) {
      return std::nullopt;
    }
    return PixelSize{published_.picture.width, published_.picture.height};
  }
  bool Read(PixelRect part, PixelTarget into) override {
    if (published_.state != Published::State::Present) return false;
    for (int y = 0; y < part.height; ++y) {
      // Copies one row of part per pass, from picture row part.y + y into target row y at the
      // target's stride.
      std::copy_n(published_.picture.pixels.begin() +
                      static_cast<std::ptrdiff_t>(part.y + y) * published_.picture.width + part.x,
                  part.width, into.pixels + static_cast<std::ptrdiff_t>(y) * into.stride);
    }
    return true;
  }

 private:
  const Published& published_;
};

}  // namespace

// The screen as it is now, whatever covers it.
class HeadlessPlatform::ScreenSource final : public DesktopSource {
 public:
  explicit ScreenSource(const HeadlessPlatform& os) : os_(os) {}
  // Reports the configured screen size even when the desktop picture is smaller; ReadScreen gives
  // 0 for whatever lies off the desktop.
  std::optional<PixelSize> PictureSize() override { return os_.screen_; }
  bool Read(PixelRect part, PixelTarget into) override {
    os_.ReadScreen(part, into);
    return true;
  }

 private:
  const HeadlessPlatform& os_;
};

MciReply HeadlessMedia::SendCommand(std::string_view command, std::size_t answerCapacity) {
  calls_.Add(call::Mci{std::string(command)});
  // Without a responder every command gets the same nonzero code.
  MciReply reply = responder ? responder(command) : MciReply{263, {}};
  if (reply.code != 0 || answerCapacity == 0) reply.answer.clear();
  // The answer is cut to capacity - 1 characters, so capacity 4 turns "hello" into "hel"; a
  // nonzero code or a zero capacity leaves the answer empty.
  if (answerCapacity > 0 && reply.answer.size() > answerCapacity - 1) {
    reply.answer.resize(answerCapacity - 1);
  }
  return reply;
}

std::string HeadlessMedia::ErrorText(std::uint32_t code) {
  calls_.Add(call::MciErrorText{code});
  return "error " + std::to_string(code);
}

bool HeadlessMedia::PlayLoopingSound(std::string_view path) {
  calls_.Add(call::PlayLoopingSound{std::string(path)});
  // The request is logged either way; success is reported only when at least one wave device is
  // configured.
  return waveDevices > 0;
}

void HeadlessMedia::StopSound() {
  calls_.Add(call::StopSound{});
}

int HeadlessMedia::WaveOutputDeviceCount() {
  calls_.Add(call::WaveDeviceCount{});
  return waveDevices;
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
  // Foreign windows share nextHandle_ with ours, so a handle names at most one window of either
  // kind.
  const NativeHandle handle = nextHandle_++;
  foreign_[handle] = {std::move(title), area};
  Raised(handle);
  return handle;
}

void HeadlessPlatform::RemoveForeignWindow(NativeHandle window) {
  foreign_.erase(window);
  // Leaving the stacking order means WindowAt no longer finds this window.
  std::erase(stacking_, window);
  // Our windows living inside it go with it, as they would on a real desktop.
  for (auto& ours : windows_) {
    if (ours->ParentWindow() == window) ours->Destroy();
  }
}

void HeadlessPlatform::Raise(NativeHandle window) {
  Raised(window);
}

void HeadlessPlatform::Raised(NativeHandle window) {
  // Erasing first keeps each handle in the stacking order at most once; the window then goes to
  // the front, which is the topmost place.
  std::erase(stacking_, window);
  stacking_.insert(stacking_.begin(), window);
}

void HeadlessPlatform::MovePointer(PixelPoint screenPoint, int buttons) {
  pointer_ = screenPoint;
  // WindowAt logs its own record, so each MovePointer shows up in the log as a WindowAt call.
  const auto under = WindowAt(screenPoint);
  // A foreign window or the bare desktop gets no event, though the pointer position has already
  // changed.
  if (under.kind != WindowAtPoint::Kind::Ours) return;
  HeadlessWindow* window = WindowOf(under.window);
  // Coordinates become relative to the window's placement: point (300, 200) over a window placed
  // at (100, 50) gives (200, 150).
  window->MouseMove(buttons, 0, screenPoint.x - window->Placement().x,
                    screenPoint.y - window->Placement().y);
}

void HeadlessPlatform::Advance(LoopClient& client, std::int64_t milliseconds) {
  // Example: with now at 100, advancing 50, and deadlines 120 then 160, timers run at 120, the
  // loop stops at 160 because it lies past 150, and the clock ends at 150.
  const std::int64_t end = now_ + milliseconds;
  while (!client.Ended()) {
    const auto due = client.NextDeadline();
    if (!due || *due > end) break;
    // A deadline already past does not move the clock back; overdue timers run at the current
    // time.
    now_ = std::max(now_, *due);
    client.RunDueTimers(now_);
  }
  now_ = std::max(now_, end);
}

void HeadlessPlatform::RunEventLoop(LoopClient& client) {
  calls.Add(call::RunEventLoop{});
  while (!client.Ended() && !script_.empty()) {
    // The step leaves the queue before it runs, so a loop run inside the step starts from the
    // following step and this step never runs twice.
    const std::function<void()> step = std::move(script_.front());
    script_.pop_front();
    step();
  }
  // Once the script is used up, the clock moves by at most the run budget; with a budget of 0,
  // Advance runs only the timers due now.
  if (!client.Ended()) Advance(client, runBudget_);
}

HeadlessWindow* HeadlessPlatform::WindowTitled(std::string_view title) const {
  // The newest: a test that starts the program again looks at the latest run's window.
  for (auto window = windows_.rbegin(); window != windows_.rend(); ++window) {
    if ((*window)->Spec().title == title) return window->get();
  }
  return nullptr;
}

HeadlessWindow* HeadlessPlatform::WindowOf(NativeHandle handle) const {
  // The first window with that handle, released or not; a handle the program never got yields
  // null.
  for (const auto& window : windows_) {
    if (window->Handle() == handle) return window.get();
  }
  return nullptr;
}

PixelSize HeadlessPlatform::ScreenSize() {
  calls.Add(call::ScreenSize{});
  return screen_;
}

Monitor HeadlessPlatform::PrimaryMonitor() {
  calls.Add(call::PrimaryMonitor{});
  return primary_.value_or(Monitor{{0, 0, screen_.width, screen_.height}, 1});
}

int HeadlessPlatform::TwipsPerPixelX() {
  calls.Add(call::TwipsPerPixel{});
  return 15;
}

int HeadlessPlatform::TwipsPerPixelY() {
  calls.Add(call::TwipsPerPixel{});
  return 15;
}

SharedPixels HeadlessPlatform::CopyDesktop(PixelRect area, const SharedPixels& into) {
  calls.Add(call::CopyDesktop{area});
  // The call is logged before this check, so an empty area still shows in the log but yields an
  // empty buffer.
  if (area.Empty()) return {};
  SharedPixels copy = PixelsOfSize(into, {area.width, area.height});
  if (!copy) return {};
  ReadScreen(area, {copy.pixels.get(), copy.width, copy.height, copy.stride});
  return copy;
}

void HeadlessPlatform::ReadScreen(PixelRect area, PixelTarget into) const {
  for (int y = 0; y < into.height; ++y) {
    Pixel* row = into.pixels + static_cast<std::ptrdiff_t>(y) * into.stride;
    for (int x = 0; x < into.width; ++x) {
      const int dx = area.x + x;
      const int dy = area.y + y;
      // Reads desktop_ only, so the program's own windows never appear in the copy.
      const bool onDesktop = dx >= 0 && dy >= 0 && dx < desktop_.width && dy < desktop_.height;
      row[x] = onDesktop ? desktop_.pixels[static_cast<std::size_t>(dy) * desktop_.width + dx] : 0;
    }
  }
}

SharedPixels HeadlessPlatform::CopyHostedDesktop(NativeHandle host, PixelSize size,
                                                 const SharedPixels& into) {
  calls.Add(call::CopyHostedDesktop{host, size});
  if (size.width <= 0 || size.height <= 0) return {};
  SharedPixels copy = PixelsOfSize(into, size);
  if (!copy) return {};
  // Without a foreign window for host, the copy is taken as if the host sat at the screen's
  // origin.
  PixelRect window{0, 0, size.width, size.height};
  if (auto found = foreign_.find(host); found != foreign_.end()) {
    window = {found->second.area.x, found->second.area.y, size.width, size.height};
  }
  // A host with no screenshot set reads as Absent; none lives until ShowDesktopFrom returns, since
  // the source keeps a reference to it.
  const Published none;
  const auto screenshot = screenshots_.find(host);
  PublishedSource hostScreenshot(screenshot != screenshots_.end() ? screenshot->second : none);
  PublishedSource wallpaper(wallpaper_);
  ScreenSource screen(*this);
  // ShowDesktopFrom gets the sources in this order: the host's screenshot, the wallpaper, then the
  // live screen.
  DesktopSource* sources[] = {&hostScreenshot, &wallpaper, &screen};
  ShowDesktopFrom(sources, window, screen_,
                  {copy.pixels.get(), copy.width, copy.height, copy.stride});
  return copy;
}

SharedPixels HeadlessPlatform::CopyOfPixels(const SharedPixels& pixels) {
  return CopiedPixels(pixels);
}

std::unique_ptr<NativeWindow> HeadlessPlatform::CreateNativeWindow(const WindowSpec& spec,
                                                                   WindowEvents& events) {
  const NativeHandle handle = nextHandle_++;
  calls.Add(call::CreateWindow{handle, spec.title, spec.role, spec.placement, spec.parent});
  // The platform keeps the real window and the program gets a proxy; destroying the proxy only
  // releases the window, so windows_ keeps every window made during the run.
  windows_.push_back(std::make_unique<HeadlessWindow>(*this, handle, spec, events));
  return std::make_unique<WindowProxy>(*windows_.back());
}

bool HeadlessPlatform::TopLevelWindowExists(std::string_view title) {
  calls.Add(call::FindWindow{std::string(title)});
  // A foreign window with that title always counts; a window of ours counts only while the program
  // holds it and it has no parent.
  for (const auto& [handle, window] : foreign_) {
    if (window.title == title) return true;
  }
  for (const auto& window : windows_) {
    if (!window->Released() && window->ParentWindow() == 0 && window->Spec().title == title)
      return true;
  }
  return false;
}

bool HeadlessPlatform::ClaimSettingsDialog(DialogClaim how) {
  calls.Add(call::ClaimSettingsDialog{how});
  if (dialogClaimedElsewhere) return false;
  // Look succeeds without changing holdsDialogClaim_; only Take sets it.
  if (how == DialogClaim::Take) holdsDialogClaim_ = true;
  return true;
}

std::optional<PixelRect> HeadlessPlatform::WindowRect(NativeHandle window) {
  calls.Add(call::WindowRect{window});
  // Foreign windows are looked up first; a released window of ours yields nullopt.
  if (auto found = foreign_.find(window); found != foreign_.end()) return found->second.area;
  if (const HeadlessWindow* ours = WindowOf(window); ours && !ours->Released())
    return ours->Placement();
  return std::nullopt;
}

std::optional<PixelPoint> HeadlessPlatform::PointerPosition() {
  calls.Add(call::PointerPosition{});
  return pointer_;
}

WindowAtPoint HeadlessPlatform::WindowAt(PixelPoint screenPoint) {
  calls.Add(call::WindowAt{screenPoint});
  // Walks the stacking order from the top; the first foreign window, or visible top-level window
  // of ours, that contains the point wins.
  for (NativeHandle handle : stacking_) {
    if (auto found = foreign_.find(handle); found != foreign_.end()) {
      if (Contains(found->second.area, screenPoint))
        return {WindowAtPoint::Kind::Foreign, handle, {}};
      continue;
    }
    // Our windows inside a foreign one count as that window's part.
    const HeadlessWindow* ours = WindowOf(handle);
    if (ours && ours->Visible() && ours->ParentWindow() == 0 &&
        Contains(ours->Placement(), screenPoint)) {
      const PixelRect& client = ours->Placement();
      return {
          WindowAtPoint::Kind::Ours, handle, {screenPoint.x - client.x, screenPoint.y - client.y}};
    }
  }
  return {};
}

std::unique_ptr<NativeFont> HeadlessPlatform::OpenFont(const FontSpec& spec) {
  calls.Add(call::OpenFont{spec});
  return std::make_unique<HeadlessFont>(spec);
}

std::optional<Pixel> HeadlessPlatform::SystemColour(int index) {
  calls.Add(call::SystemColour{index});
  return ClassicSystemColour(index);
}

std::optional<Pixel> HeadlessPlatform::ChooseColour(const ColourChooserRequest& request) {
  calls.Add(call::ChooseColour{request.owner, request.presets});
  // An empty queue cancels the chooser; a queued nullopt also cancels it but uses up one answer.
  if (colourAnswers.empty()) return std::nullopt;
  const std::optional<Pixel> answer = colourAnswers.front();
  colourAnswers.pop_front();
  return answer;
}

std::optional<std::string> HeadlessPlatform::ChooseOpenFile(const OpenFileRequest& request) {
  calls.Add(call::ChooseOpenFile{request.owner, request.title, request.filterDescription,
                                 request.filterPatterns});
  if (fileAnswers.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(fileAnswers.front());
  fileAnswers.pop_front();
  return answer;
}

void HeadlessPlatform::OpenAddress(std::string_view address) {
  calls.Add(call::OpenAddress{std::string(address)});
}

void HeadlessPlatform::AnimateZoom(PixelRect from, PixelRect to) {
  calls.Add(call::AnimateZoom{from, to});
}

int HeadlessPlatform::ShowCursor(bool show) {
  // The count starts at 0 and is not clamped, so a hide first gives -1; the record carries the new
  // count.
  cursorCount_ += show ? 1 : -1;
  calls.Add(call::ShowCursor{show, cursorCount_});
  return cursorCount_;
}

void HeadlessPlatform::ReArmScreenSaver() {
  calls.Add(call::ReArmScreenSaver{});
}

std::int64_t HeadlessPlatform::NowMs() {
  calls.Add(call::NowMs{});
  return now_;
}

double HeadlessPlatform::SecondsSinceMidnight() {
  calls.Add(call::TimeOfDay{});
  // Example: the default time of 43200 s with the clock at 1500 ms gives 43201.5; the sum does not
  // wrap at midnight.
  return timeOfDay_ + static_cast<double>(now_) / 1000.0;
}

std::filesystem::path HeadlessPlatform::ProgramFolder() {
  calls.Add(call::ProgramFolder{});
  return programFolder_;
}

std::filesystem::path HeadlessPlatform::UserSettingsFolder() {
  calls.Add(call::UserSettingsFolder{});
  return userFolder_;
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
    // t runs from 0 on the top row to 255 on the bottom row. The top row packs 40, 110 and 130
    // into bits 16, 8 and 0, and the bottom row packs 71, 68 and 79. A one-row picture uses t = 0.
    const int t = size.height > 1 ? y * 255 / (size.height - 1) : 0;
    const Pixel colour = (Pixel(40 + t / 8) << 16) | (Pixel(110 - t / 6) << 8) | Pixel(130 - t / 5);
    for (int x = 0; x < size.width; ++x) at(x, y) = colour;
  }
  // Two light windows with dark title bars, and a task bar.
  const auto fill = [&](PixelRect r, Pixel colour) {
    // Clips the rectangle to the picture, so the window shapes may hang off its edges.
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, size.height); ++y) {
      for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, size.width); ++x)
        at(x, y) = colour;
    }
  };
  const auto window = [&](int x, int y, int w, int h) {
    fill({x, y, w, h}, 0xE8E8E4);
    fill({x, y, w, 22}, 0x2F4F7F);
    // Grey text lines every 18 pixels, from 40 below the window's top to 20 above its bottom.
    for (int line = y + 40; line < y + h - 20; line += 18)
      fill({x + 16, line, w * 2 / 3, 6}, 0xB8B8B4);
  };
  window(size.width / 12, size.height / 10, size.width * 5 / 12, size.height / 2);
  window(size.width * 7 / 12, size.height / 4, size.width / 3, size.height * 2 / 5);
  fill({0, size.height - 32, size.width, 32}, 0x202428);
  return desktop;
}

}  // namespace kel::platform::headless
