// A dialog-like form on the headless port: a silver panel filling the form, and whatever
// controls a test puts on it. The deterministic font makes text 13 pixels high, half-width
// characters 6 wide and full-width ones 13, each a box of ink from row 2 to the baseline (10).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/picture_box.h"
#include "forms/runtime.h"
#include "platform/headless/headless_platform.h"

namespace kel::forms {

using platform::headless::HeadlessPlatform;
using platform::headless::HeadlessWindow;

inline constexpr std::int32_t kSilver = 0xC0C0C0;
inline constexpr int kLine = 13, kHalf = 6, kFull = 13, kInkTop = 2, kBaseline = 10;

class TestForm : public Form {
 public:
  explicit TestForm(Runtime& runtime, std::string caption = "Test")
      : Form(runtime, "TestForm", std::move(caption)), ClientPanel(this, "Pic_C") {
    Font.points = 9.75;  // the dialog's text size
  }

  void OnLoad() override {
    MoveTwips(150 * 15, 100 * 15, 200 * 15, 120 * 15);
    ClientPanel.Move(0, 0, 200, 120);
    ClientPanel.SetBackColor(kSilver);
    ClientPanel.Cls();
    if (onLoad) onLoad();
  }
  void OnUnload(std::int16_t& cancel) override {
    events.push_back("Form_Unload");
    if (onUnload) onUnload(cancel);
  }
  void OnResize() override { events.push_back("Form_Resize"); }

  PictureBox ClientPanel;
  std::function<void()> onLoad;
  std::function<void(std::int16_t&)> onUnload;
  std::vector<std::string> events;
};

class FormsTest : public ::testing::Test {
 public:
  FormsTest() : runtime(os), form(runtime) {}

  // Shows the form; the window sits at (150, 100) on the screen.
  HeadlessWindow& Open() {
    runtime.Dispatch([&] { form.Show(); });
    return *os.WindowOf(form.hWnd());
  }
  HeadlessWindow& Window() { return *os.WindowOf(form.hWnd()); }
  platform::Pixel At(int x, int y) { return Window().ShownAt(x, y); }

  // Records an event of a control in `events`, as "name:event".
  void Watch(Control& control) {
    const std::string name = control.Name();
    control.GotFocus = [this, name] { events.push_back(name + ":GotFocus"); };
    control.LostFocus = [this, name] { events.push_back(name + ":LostFocus"); };
    control.MouseDown = [this, name](platform::MouseButton button, int shift, int x, int y) {
      events.push_back(name + ":MouseDown " + std::to_string(static_cast<int>(button)) + " " +
                       std::to_string(shift) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    control.MouseUp = [this, name](platform::MouseButton button, int shift, int x, int y) {
      events.push_back(name + ":MouseUp " + std::to_string(static_cast<int>(button)) + " " +
                       std::to_string(shift) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    control.Click = [this, name] { events.push_back(name + ":Click"); };
    control.KeyDown = [this, name](int key, int) {
      events.push_back(name + ":KeyDown " + std::to_string(key));
    };
    control.MouseExit = [this, name] { events.push_back(name + ":MouseExit"); };
  }

  HeadlessPlatform os;
  Runtime runtime;
  TestForm form;
  std::vector<std::string> events;
};

}  // namespace kel::forms
