// A form: a top-level window with its controls, its events and a picture of its client area
// that the port shows. Sizes of the form itself are in twips, as forms measure themselves.
// The form routes input: keys to the control with the focus (Tab and Shift+Tab move it), the
// mouse to the control under it, or to the one that took the press until it is released.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forms/control.h"
#include "platform/platform.h"

namespace kel::forms {

class Runtime;

class Form : public Control, public platform::WindowEvents {
 public:
  Form(Runtime& runtime, std::string name, std::string caption);
  ~Form() override;

  Runtime& App() { return runtime_; }
  const std::string& Caption() const { return caption_; }

  // What the window's frame and title bar add to the client area in the outer size, in pixels
  // (none unless the form says: its outer size is then its client area).
  platform::PixelSize FrameSize() const { return frame_; }
  void SetFrameSize(platform::PixelSize frame) { frame_ = frame; }

  // How many of the screen's pixels stand for one of the form's (1, or more on a dense screen):
  // the form's controls, sizes and input keep their design's pixels, and are drawn that much
  // larger, text set at the larger size.
  int Scale() const { return scale_; }
  void SetScale(int scale);

  // Outer geometry in twips: the place in the screen's pixels, the size in the form's.
  int LeftTwips() const { return left_; }
  int TopTwips() const { return top_; }
  int WidthTwips() const { return width_; }
  int HeightTwips() const { return height_; }
  void MoveTwips(int left, int top, int width, int height);
  // Inner size in pixels (borderless forms: the outer size).
  int ScaleWidth() const { return Width(); }
  int ScaleHeight() const { return Height(); }

  std::int32_t BackColor() const { return backColour_; }
  // A value that names no colour is a Failure and changes nothing.
  void SetBackColor(std::int32_t colour);
  // The form's font, the ambient font of the controls on it.
  platform::FontSpec Font;

  bool Loaded() const { return loaded_; }
  // Creates the window (hidden) and runs OnLoad, once.
  void Load();
  void Show();
  // Shows the form and runs a loop of its own until the form unloads; the code after it runs
  // then. An End inside the loop ends the caller too.
  void ShowModal();
  void Unload();
  platform::NativeHandle hWnd() const override;
  bool Windowed() const override { return true; }
  platform::NativeWindow* Window() { return window_.get(); }

  // Paints the given form pixels from the control tree and shows them in one present.
  void Repaint(std::span<const PixelRect> areas);
  void Repaint(const PixelRect& area) { Repaint(std::span<const PixelRect>(&area, 1)); }
  const Surface& Picture() const { return picture_; }

  // Focus.
  Control* ActiveControl() const { return focused_; }
  // The controls Tab cycles through, in order.
  std::vector<Control*> TabOrder();
  void Focus(Control* control);
  // The control under the pointer where the form last saw it (nullptr before it saw it at all).
  Control* ControlUnderPointer();
  // The control at a point of the window's client area, where the pointer is now; the form
  // itself for a point off the client area (the frame, the title bar), which the pointer has
  // then left.
  Control* ControlAtWindowPoint(platform::PixelPoint point);
  // The pointer is not over the form now (the runtime learnt it from the seam).
  void PointerLeft();
  // A control going away or hidden or disabled: the form stops pointing at it.
  void Forget(Control& control);
  // The screen-wide pointer (busy while the program works): while set it shows over the whole
  // form, whatever control is under the pointer; cleared, each control's own shows again.
  void SetScreenPointer(std::optional<PointerShape> shape);
  // A popup (a drop-down list) above every control; a press outside it closes it.
  void OpenPopup(Control& popup, std::function<void()> close);
  void ClosePopup();
  Control* Popup() const { return popup_; }

  // Event handlers a form's code overrides.
  virtual void OnLoad() {}
  virtual void OnFormKeyDown(std::int16_t /*keyCode*/, std::int16_t /*shift*/) {}
  virtual void OnResize() {}
  virtual void OnUnload(std::int16_t& /*cancel*/) {}

  // platform::WindowEvents
  void KeyDown(int keyCode, int shift) override;
  void KeyUp(int keyCode, int shift) override;
  void CharTyped(std::string_view utf8) override;
  void MouseDown(platform::MouseButton button, int shift, int x, int y) override;
  void MouseUp(platform::MouseButton button, int shift, int x, int y) override;
  void MouseMove(int buttons, int shift, int x, int y) override;
  void Resized(platform::PixelSize size) override;
  void FocusChanged(bool hasKeyboard) override;
  void Exposed(const PixelRect& area) override;
  void CloseRequested() override;
  void Destroyed() override;
  void ScaleChanged(int scale, platform::PixelPoint outerCorner) override;

 protected:
  // How the window is made; forms that live inside a foreign window or cover the screen say so.
  virtual platform::WindowSpec WindowSpecification() const;
  void Paint(Surface& target, int originX, int originY, const PixelRect& clip) override;

 private:
  template <typename Handler>
  void Dispatch(Handler&& handler);
  void ResizeClientArea(int width, int height);
  // Where mouse events of a control go: windowless parts of a user control count as it.
  Control* MouseTarget(Control* control);
  void Hover(Control* control);
  void UpdatePointerShape(Control* control);
  void ReplacePicture();
  // The window's pixels of a rectangle of the form's, and the form's pixels covering a rectangle
  // of the window's.
  PixelRect ToWindow(const PixelRect& area) const;
  PixelRect FromWindow(const PixelRect& area) const;
  platform::PixelPoint FromWindow(int x, int y) const;
  platform::PixelRect WindowPlacement() const;

  Runtime& runtime_;
  std::string caption_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  platform::PixelSize frame_;
  int scale_ = 1;
  std::int32_t backColour_ = 0;
  bool loaded_ = false;
  bool shown_ = false;
  bool resizedOnce_ = false;
  std::unique_ptr<platform::NativeWindow> window_;
  Surface picture_;
  Control* pressed_ = nullptr;
  int buttonsHeld_ = 0;
  Control* focused_ = nullptr;
  Control* hovered_ = nullptr;
  platform::PixelPoint pointer_;
  bool pointerSeen_ = false;
  PointerShape shownPointer_ = PointerShape::Arrow;
  std::optional<PointerShape> screenPointer_;
  Control* popup_ = nullptr;
  std::function<void()> closePopup_;
};

}  // namespace kel::forms
