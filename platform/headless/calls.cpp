/*
 * Turns a recorded platform call into one line of text. Describe visits the call variant with
 * Describer, whose overloads, one per call kind, each write the kind's name and its arguments into
 * a shared string stream. Because std::visit needs an overload for every alternative, a call kind
 * added to the variant does not compile until it is given one here. Rectangles print as four
 * numbers, titles and file texts go in double quotes, and enumerations print as their numbers.
 */
#include "platform/headless/calls.h"

#include <sstream>

namespace kel::platform::headless {

namespace {

// A rectangle prints as x,y,width,height with no spaces, so one at 1,2 of 30 by 40 prints as
// 1,2,30,40.
std::ostream& operator<<(std::ostream& out, const PixelRect& r) {
  return out << r.x << ',' << r.y << ',' << r.width << ',' << r.height;
}

struct Describer {
  // The stream is held by reference, so every overload writes into the stream that Describe reads
  // back.
  std::ostringstream& out;

  void operator()(const call::ScreenSize&) { out << "ScreenSize"; }
  void operator()(const call::PrimaryMonitor&) { out << "PrimaryMonitor"; }
  void operator()(const call::TwipsPerPixel&) { out << "TwipsPerPixel"; }
  void operator()(const call::CopyDesktop& c) { out << "CopyDesktop " << c.area; }
  void operator()(const call::CopyHostedDesktop& c) {
    out << "CopyHostedDesktop in " << c.host << ' ' << c.size.width << 'x' << c.size.height;
  }
  void operator()(const call::NowMs&) { out << "NowMs"; }
  void operator()(const call::TimeOfDay&) { out << "TimeOfDay"; }
  void operator()(const call::ProgramFolder&) { out << "ProgramFolder"; }
  void operator()(const call::UserSettingsFolder&) { out << "UserSettingsFolder"; }
  void operator()(const call::RunEventLoop&) { out << "RunEventLoop"; }
  void operator()(const call::CreateWindow& c) {
    // The role goes out as its underlying integer, not its name.
    out << "CreateWindow " << c.window << " \"" << c.title << "\" role " << static_cast<int>(c.role)
        << " at " << c.placement << " in " << c.parent;
  }
  void operator()(const call::DestroyWindow& c) { out << "DestroyWindow " << c.window; }
  void operator()(const call::FindWindow& c) { out << "FindWindow \"" << c.title << '"'; }
  void operator()(const call::ClaimSettingsDialog& c) {
    // Any claim other than Take prints as look.
    out << "ClaimSettingsDialog " << (c.how == DialogClaim::Take ? "take" : "look");
  }
  void operator()(const call::WindowRect& c) { out << "WindowRect " << c.window; }
  void operator()(const call::Move& c) { out << "Move " << c.window << " to " << c.placement; }
  void operator()(const call::Show& c) { out << "Show " << c.window; }
  void operator()(const call::Hide& c) { out << "Hide " << c.window; }
  void operator()(const call::MakeTopmost& c) { out << "MakeTopmost " << c.window; }
  void operator()(const call::BecomeChildOf& c) {
    out << "BecomeChildOf " << c.window << " in " << c.host;
  }
  void operator()(const call::Present& c) {
    out << "Present " << c.window << ':';
    // Each damaged rectangle follows a space; with none, the line ends at the colon.
    for (const PixelRect& r : c.damaged) out << ' ' << r;
  }
  void operator()(const call::SetPointerShape& c) {
    // The pointer shape is printed as its integer value.
    out << "SetPointerShape " << c.window << ' ' << static_cast<int>(c.shape);
  }
  void operator()(const call::TakeKeyboard& c) { out << "TakeKeyboard " << c.window; }
  void operator()(const call::PointerPosition&) { out << "PointerPosition"; }
  void operator()(const call::WindowAt& c) { out << "WindowAt " << c.point.x << ',' << c.point.y; }
  void operator()(const call::ShowCursor& c) {
    // The flag is shown as 1 or 0 followed by the count field, so show true with count 1 gives
    // ShowCursor(1) -> 1.
    out << "ShowCursor(" << (c.show ? 1 : 0) << ") -> " << c.count;
  }
  void operator()(const call::OpenFont& c) {
    out << "OpenFont \"" << c.spec.family << "\" " << c.spec.points << "pt";
  }
  void operator()(const call::SystemColour& c) { out << "SystemColour " << c.index; }
  void operator()(const call::ChooseColour& c) {
    // Only how many preset colours were offered is printed, not the colours themselves.
    out << "ChooseColour over " << c.owner << " with " << c.presets.size() << " presets";
  }
  void operator()(const call::ChooseOpenFile& c) {
    out << "ChooseOpenFile over " << c.owner << " \"" << c.title << "\" \"" << c.filterDescription
        << "\" \"" << c.filterPatterns << '"';
  }
  void operator()(const call::OpenAddress& c) { out << "OpenAddress " << c.address; }
  void operator()(const call::AnimateZoom& c) { out << "AnimateZoom " << c.from << " -> " << c.to; }
  void operator()(const call::ReArmScreenSaver&) { out << "ReArmScreenSaver"; }
  void operator()(const call::Mci& c) { out << "mci " << c.command; }
  void operator()(const call::MciErrorText& c) { out << "MciErrorText " << c.code; }
  void operator()(const call::PlayLoopingSound& c) { out << "PlayLoopingSound " << c.path; }
  void operator()(const call::StopSound&) { out << "StopSound"; }
  void operator()(const call::WaveDeviceCount&) { out << "WaveDeviceCount"; }
};

}  // namespace

std::string Describe(const Call& call) {
  std::ostringstream out;
  // Exactly one overload runs, picked by the call's active alternative.
  std::visit(Describer{out}, call);
  return out.str();
}

}  // namespace kel::platform::headless
