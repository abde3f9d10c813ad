// A form: a top-level window with its controls, its events and a picture of its client area
// that the port shows. Sizes of the form itself are in twips, as forms measure themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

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

  // Outer geometry in twips.
  int LeftTwips() const { return left_; }
  int TopTwips() const { return top_; }
  int WidthTwips() const { return width_; }
  int HeightTwips() const { return height_; }
  void MoveTwips(int left, int top, int width, int height);
  // Inner size in pixels (borderless forms: the outer size).
  int ScaleWidth() const { return Width(); }
  int ScaleHeight() const { return Height(); }

  std::int32_t BackColor() const { return backColour_; }
  void SetBackColor(std::int32_t colour);

  bool Loaded() const { return loaded_; }
  // Creates the window (hidden) and runs Form_Load, once.
  void Load();
  void Show();
  void Unload();
  platform::NativeHandle hWnd() const;
  platform::NativeWindow* Window() { return window_.get(); }

  // Paints the given form pixels from the control tree and shows them in one present.
  void Repaint(std::span<const PixelRect> areas);
  void Repaint(const PixelRect& area) { Repaint(std::span<const PixelRect>(&area, 1)); }
  const Surface& Picture() const { return picture_; }

  // Event handlers a form's code overrides.
  virtual void Form_Load() {}
  virtual void Form_KeyDown(std::int16_t /*keyCode*/, std::int16_t /*shift*/) {}
  virtual void Form_Resize() {}
  virtual void Form_Unload(std::int16_t& /*cancel*/) {}

  // platform::WindowEvents
  void KeyDown(int keyCode, int shift) override;
  void MouseDown(platform::MouseButton button, int shift, int x, int y) override;
  void MouseUp(platform::MouseButton button, int shift, int x, int y) override;
  void MouseMove(int buttons, int shift, int x, int y) override;
  void Resized(platform::PixelSize size) override;
  void Destroyed() override;

 protected:
  // How the window is made; forms that live inside a foreign window or cover the screen say so.
  virtual platform::WindowSpec WindowSpecification() const;
  void Paint(Surface& target, int originX, int originY, const PixelRect& clip) override;

 private:
  template <typename Handler>
  void Dispatch(Handler&& handler);
  void ResizeClientArea(int width, int height);
  void ReplacePicture();

  Runtime& runtime_;
  std::string caption_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::int32_t backColour_ = 0;
  bool loaded_ = false;
  bool shown_ = false;
  std::unique_ptr<platform::NativeWindow> window_;
  Surface picture_;
  Control* pressed_ = nullptr;
};

}  // namespace kel::forms
