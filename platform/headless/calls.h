// Every call the program makes into the headless port, as a typed record, in the order made.
// Tests compare these records instead of parsing text.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "platform/platform.h"

namespace kel::platform::headless {

namespace call {

// The screen and the clock.
struct ScreenSize {
  // Each record has a defaulted equality, so CallLog::Made can look for one exact record and a
  // test can compare whole sequences taken from CallLog::Only.
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};
struct PrimaryMonitor {
  friend bool operator==(const PrimaryMonitor&, const PrimaryMonitor&) = default;
};
// TwipsPerPixelX and TwipsPerPixelY both leave this same record, so the log cannot tell the two
// calls apart.
struct TwipsPerPixel {
  friend bool operator==(const TwipsPerPixel&, const TwipsPerPixel&) = default;
};
struct CopyDesktop {
  // The area as asked for; it is recorded before the headless port checks it, so an empty area
  // still leaves a record.
  PixelRect area;
  friend bool operator==(const CopyDesktop&, const CopyDesktop&) = default;
};
struct CopyHostedDesktop {
  // The host handle and size as passed in; recorded even when the size is not positive and nothing
  // is copied.
  NativeHandle host = 0;
  PixelSize size;
  friend bool operator==(const CopyHostedDesktop&, const CopyHostedDesktop&) = default;
};
struct NowMs {
  friend bool operator==(const NowMs&, const NowMs&) = default;
};
struct TimeOfDay {
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};
struct ProgramFolder {
  friend bool operator==(const ProgramFolder&, const ProgramFolder&) = default;
};
struct UserSettingsFolder {
  friend bool operator==(const UserSettingsFolder&, const UserSettingsFolder&) = default;
};
struct RunEventLoop {
  friend bool operator==(const RunEventLoop&, const RunEventLoop&) = default;
};

// Windows.
struct CreateWindow {
  // The handle the headless port gave the new window, drawn from the same counter as foreign
  // windows, so a test can match later records that carry a window handle to this window.
  NativeHandle window = 0;
  std::string title;
  WindowRole role = WindowRole::Dialog;
  PixelRect placement;
  // Zero for a window with no parent; the headless port treats such windows as top-level.
  NativeHandle parent = 0;
  friend bool operator==(const CreateWindow&, const CreateWindow&) = default;
};
struct DestroyWindow {
  NativeHandle window = 0;
  friend bool operator==(const DestroyWindow&, const DestroyWindow&) = default;
};
struct FindWindow {
  // The title searched for; the search matches foreign windows and top-level windows of ours that
  // are not yet released.
  std::string title;
  friend bool operator==(const FindWindow&, const FindWindow&) = default;
};
struct ClaimSettingsDialog {
  // Look only asks; Take also makes the headless port hold the claim, unless
  // dialogClaimedElsewhere refuses it.
  DialogClaim how = DialogClaim::Look;
  friend bool operator==(const ClaimSettingsDialog&, const ClaimSettingsDialog&) = default;
};
struct WindowRect {
  NativeHandle window = 0;
  friend bool operator==(const WindowRect&, const WindowRect&) = default;
};
struct Move {
  NativeHandle window = 0;
  PixelRect placement;
  friend bool operator==(const Move&, const Move&) = default;
};
struct Show {
  NativeHandle window = 0;
  friend bool operator==(const Show&, const Show&) = default;
};
struct Hide {
  NativeHandle window = 0;
  friend bool operator==(const Hide&, const Hide&) = default;
};
struct MakeTopmost {
  NativeHandle window = 0;
  friend bool operator==(const MakeTopmost&, const MakeTopmost&) = default;
};
struct BecomeChildOf {
  NativeHandle window = 0;
  NativeHandle host = 0;
  friend bool operator==(const BecomeChildOf&, const BecomeChildOf&) = default;
};
struct Present {
  NativeHandle window = 0;
  // The rectangles passed as damaged, in the order given, so a test can compare them exactly.
  std::vector<PixelRect> damaged;
  friend bool operator==(const Present&, const Present&) = default;
};
struct SetPointerShape {
  NativeHandle window = 0;
  PointerShape shape = PointerShape::Arrow;
  friend bool operator==(const SetPointerShape&, const SetPointerShape&) = default;
};
struct TakeKeyboard {
  NativeHandle window = 0;
  friend bool operator==(const TakeKeyboard&, const TakeKeyboard&) = default;
};

// The pointer.
struct PointerPosition {
  friend bool operator==(const PointerPosition&, const PointerPosition&) = default;
};
struct WindowAt {
  PixelPoint point;
  friend bool operator==(const WindowAt&, const WindowAt&) = default;
};
struct ShowCursor {
  // True for a show and false for a hide; the count then goes up or down by one and may go below
  // zero.
  bool show = false;
  int count = 0;  // the display count after the call
  friend bool operator==(const ShowCursor&, const ShowCursor&) = default;
};

// Text, colours, choosers, the browser, the zoom, the screen-saver switch.
struct OpenFont {
  FontSpec spec;
  friend bool operator==(const OpenFont&, const OpenFont&) = default;
};
struct SystemColour {
  int index = 0;
  friend bool operator==(const SystemColour&, const SystemColour&) = default;
};
struct ChooseColour {
  NativeHandle owner = 0;
  // The preset colours of the request, kept so a test can check what the chooser was offered.
  std::vector<Pixel> presets;
  friend bool operator==(const ChooseColour&, const ChooseColour&) = default;
};
struct ChooseOpenFile {
  NativeHandle owner = 0;
  std::string title;
  std::string filterDescription;
  std::string filterPatterns;
  friend bool operator==(const ChooseOpenFile&, const ChooseOpenFile&) = default;
};
struct OpenAddress {
  std::string address;
  friend bool operator==(const OpenAddress&, const OpenAddress&) = default;
};
struct AnimateZoom {
  PixelRect from;
  PixelRect to;
  friend bool operator==(const AnimateZoom&, const AnimateZoom&) = default;
};
struct ReArmScreenSaver {
  friend bool operator==(const ReArmScreenSaver&, const ReArmScreenSaver&) = default;
};

// The multimedia interface.
struct Mci {
  std::string command;
  friend bool operator==(const Mci&, const Mci&) = default;
};
struct MciErrorText {
  std::uint32_t code = 0;
  friend bool operator==(const MciErrorText&, const MciErrorText&) = default;
};
struct PlayLoopingSound {
  std::string path;
  friend bool operator==(const PlayLoopingSound&, const PlayLoopingSound&) = default;
};
struct StopSound {
  friend bool operator==(const StopSound&, const StopSound&) = default;
};
struct WaveDeviceCount {
  friend bool operator==(const WaveDeviceCount&, const WaveDeviceCount&) = default;
};

}  // namespace call

using Call =
    std::variant<call::ScreenSize, call::PrimaryMonitor, call::TwipsPerPixel, call::CopyDesktop,
                 call::CopyHostedDesktop, call::NowMs, call::TimeOfDay, call::ProgramFolder,
                 call::UserSettingsFolder, call::RunEventLoop, call::CreateWindow,
                 call::DestroyWindow, call::FindWindow, call::ClaimSettingsDialog, call::WindowRect,
                 call::Move, call::Show, call::Hide, call::MakeTopmost, call::BecomeChildOf,
                 call::Present, call::SetPointerShape, call::TakeKeyboard, call::PointerPosition,
                 call::WindowAt, call::ShowCursor, call::OpenFont, call::SystemColour,
                 call::ChooseColour, call::ChooseOpenFile, call::OpenAddress, call::AnimateZoom,
                 call::ReArmScreenSaver, call::Mci, call::MciErrorText, call::PlayLoopingSound,
                 call::StopSound, call::WaveDeviceCount>;

// Holds the records in the order Add received them; the headless port and its media share one log.
class CallLog {
 public:
  // Takes the record by value and moves it in; while keeping is off the record is dropped and
  // never comes back.
  void Add(Call call) {
    if (keeping_) calls_.push_back(std::move(call));
  }
  // A benchmark of the program measures the program, not the record of it.
  void Keep(bool keep) { keeping_ = keep; }
  // Empties the log without touching the keeping switch, so a test can drop its set-up calls and
  // look only at what follows.
  void Clear() { calls_.clear(); }
  const std::vector<Call>& All() const { return calls_; }

  // The calls of one kind, in order.
  template <typename Kind>
  std::vector<Kind> Of() const {
    // Returns copies, so the list stays valid after more calls are logged.
    std::vector<Kind> found;
    for (const Call& each : calls_) {
      if (const Kind* match = std::get_if<Kind>(&each)) found.push_back(*match);
    }
    return found;
  }
  template <typename Kind>
  bool Made(const Kind& expected) const {
    // Stops at the first record of this kind equal to the expected one; with no such record, or an
    // empty log, the answer is false.
    for (const Call& each : calls_) {
      if (const Kind* match = std::get_if<Kind>(&each); match && *match == expected) return true;
    }
    return false;
  }
  // The calls whose kinds are among the given ones, in order: a sequence a test can compare.
  template <typename... Kinds>
  std::vector<Call> Only() const {
    std::vector<Call> found;
    for (const Call& each : calls_) {
      // The fold asks each listed kind in turn: with Kinds = ScreenSize, NowMs, the log
      // ScreenSize, Show, NowMs yields ScreenSize, NowMs. With no kinds listed the fold is false
      // and the result is empty.
      if ((std::holds_alternative<Kinds>(each) || ...)) found.push_back(each);
    }
    return found;
  }

 private:
  std::vector<Call> calls_;
  // On by default, so every call is logged unless a run turns this off.
  bool keeping_ = true;
};

// One line of text for a record, for test failure messages.
std::string Describe(const Call& call);
// Writes Describe's one line for the record into the given stream.
inline void PrintTo(const Call& call, std::ostream* out) {
  *out << Describe(call);
}

}  // namespace kel::platform::headless
