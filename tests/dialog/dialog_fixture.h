// The settings dialog on the headless port, opened as the start-up module opens it: the
// settings loaded from a file in the test's own program folder, on a 1280 x 1024 screen with
// the pointer at (900, 700). Tests play the user through the dialog's window.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/start_up.h"
#include "dialog/settings_dialog.h"
#include "forms/runtime.h"
#include "platform/headless/headless_platform.h"
#include "settings/settings_file.h"
#include "tests/settings/settings_fixtures.h"
#include "tests/test_folder.h"

namespace kel::dialog {

namespace call = platform::headless::call;
using platform::MouseButton;
using platform::Pixel;
using platform::PixelPoint;
using platform::PixelRect;
using platform::headless::HeadlessWindow;
using settings::fixtures::Line;
using settings::fixtures::ReadBytes;
using settings::fixtures::WriteBytes;

inline constexpr PixelPoint kPointerAtOpening{900, 700};

// "[Section]" and the six keys with the given values, in code page 932.
inline std::string SettingsBytes(const std::string& backKind, const std::string& backColour,
                                 const std::string& interval, const std::string& bgmKind,
                                 const std::string& repeat, const std::string& file) {
  using namespace settings::fixtures;
  return "[Section]\r\n" + Line(kBackKind932, backKind) + Line(kBackColor932, backColour) +
         Line(kMarchInterval932, interval) + Line(kBgmKind932, bgmKind) +
         Line(kBgmRepeat932, repeat) + Line(kBgmFile932, file);
}

class DialogTest : public ::testing::Test {
 protected:
  DialogTest() : folder(scratch.Path()) {
    os.SetFolders(folder, folder / "user");
    os.SetScreenSize({1280, 1024});
    os.SetPointer(kPointerAtOpening);
  }

  std::filesystem::path SettingsFile() const { return folder / "Kelvadrin.ini"; }
  void WriteSettings(const std::string& bytes) { WriteBytes(SettingsFile(), bytes); }
  std::string SavedBytes() const { return ReadBytes(SettingsFile()); }

  // Loads the settings and shows the dialog, which stays open for the test.
  SettingsDialog& Open() {
    startUp.reset();  // a dialog opened before goes before the runtime it lives in
    runtime = std::make_unique<forms::Runtime>(os);
    startUp = std::make_unique<app::StartUp>(*runtime);
    settings::LoadSettings(startUp->Settings, os);
    runtime->Dispatch([&] { startUp->Dialog().Show(); });
    return startUp->Dialog();
  }
  SettingsDialog& Dialog() { return startUp->Dialog(); }
  HeadlessWindow& Window() { return *os.WindowOf(Dialog().hWnd()); }

  // The middle of a control, in the window's pixels and on the screen.
  static PixelPoint MiddleInWindow(const forms::Control& control) {
    const PixelRect area = control.AreaInForm();
    return {area.x + area.width / 2, area.y + area.height / 2};
  }
  PixelPoint OnScreen(PixelPoint inWindow) {
    const PixelRect placement = Window().Placement();
    return {placement.x + inWindow.x, placement.y + inWindow.y};
  }
  // A press and a release of one mouse button on a control, the pointer moved there first.
  void Click(const forms::Control& control, MouseButton button = MouseButton::Left) {
    const PixelPoint at = MiddleInWindow(control);
    os.MovePointer(OnScreen(at));
    Window().MouseDown(button, 0, at.x, at.y);
    Window().MouseUp(button, 0, at.x, at.y);
  }
  // The press alone; Release lets go of every button where the pointer is.
  void Press(const forms::Control& control, MouseButton button) {
    const PixelPoint at = MiddleInWindow(control);
    os.MovePointer(OnScreen(at));
    Window().MouseDown(button, 0, at.x, at.y);
    held_ = button;
  }
  void Release() {
    const PixelPoint at = *os.PointerPosition();
    const PixelRect placement = Window().Placement();
    Window().MouseUp(held_, 0, at.x - placement.x, at.y - placement.y);
  }

  kel::testing::TestFolder scratch;
  std::filesystem::path folder;
  platform::headless::HeadlessPlatform os;
  std::unique_ptr<forms::Runtime> runtime;
  std::unique_ptr<app::StartUp> startUp;

 private:
  MouseButton held_ = MouseButton::Left;
};

}  // namespace kel::dialog
