// One of our windows on the X server: the full-screen display, a window embedded in a
// foreign one (preview, screen-saver host), or an ordinary top-level dialog.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>

#include "platform/platform.h"
#include "platform/x11/connection.h"
#include "platform/x11/dialog_behaviour.h"
#include "platform/x11/pointer_shapes.h"
#include "platform/x11/screen_image.h"

namespace kel::platform::x11 {

class X11Window final : public NativeWindow {
 public:
  X11Window(std::shared_ptr<Connection> connection, const WindowSpec& spec, WindowEvents& events);
  ~X11Window() override;

  NativeHandle Handle() const override { return window_; }
  void Move(PixelRect placement) override;
  void Show() override;
  void Hide() override;
  void MakeTopmost() override;
  bool BecomeChildOf(NativeHandle host) override;
  SharedPixels LendBuffer(PixelSize size) override;
  void Present(PixelView image, std::span<const PixelRect> damaged) override;
  // Returns once the server has read every picture put so far, so the buffer may change again.
  void AwaitPresented();
  // Whether these are the pixels of the buffer this window lent.
  bool Lent(const Pixel* pixels) const;
  // Fills the lent buffer with `area` of a drawable (the root: the screen), through the band.
  // False when it cannot.
  bool ReadIntoBuffer(Drawable source, PixelRect area);

  void SetPointerShape(PointerShape shape) override;
  void TakeKeyboard() override;

  // Called by the connection's dispatch.
  void OnEvent(const XEvent& event);
  void OnHostEvent(const XEvent& event);
  // A key or click that came while the program started, before this window showed.
  void OnHeldInput(XEvent event);
  // Tells the runtime, once, that the window is gone; it may delete this window.
  void OnGone();

 private:
  void Create(const WindowSpec& spec, Window parent, PixelRect placement);
  bool LiveIn(Window host);
  // The size our window and its picture take in a host of this size: bounded by the screen.
  PixelSize PictureSizeIn(PixelSize host) const;
  void TakeInput();
  void ReleaseInput();
  void Repaint(PixelRect area);
  // Puts part of a picture in the window's format; the last put asks for a completion event
  // when `notify` says so.
  void PutArea(PixelView source, PixelRect area, bool notify);
  // A large area of the lent buffer goes through the band.
  bool GoesInBands(PixelRect area) const;
  // Each band asks for a completion event, since the next one reuses its memory.
  void PutInBands(PixelView source, PixelRect area);
  ScreenImage& Band();
  // Ready to put pictures on the presenting connection: the graphics context there, made once.
  void PrepareToPut();
  static Bool IsCompletionFor(Display* display, XEvent* event, XPointer window);
  void NoteCompletion(const XEvent& event);

  std::shared_ptr<Connection> connection_;
  Display* display_;
  WindowEvents& events_;
  WindowRole role_;
  bool takesInput_;
  Window window_ = 0;
  Window host_ = 0;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  // Pictures go over the connection's presenting side, with a graphics context of their own.
  Display* presenting_ = nullptr;
  GC putGc_ = nullptr;
  // What the window shows from: the buffer lent to the program, or a copy of what it presents.
  std::shared_ptr<ScreenImage> image_;
  bool lent_ = false;
  // A few rows of shared memory that large reads and puts go through; freed when puts are small
  // again.
  std::unique_ptr<ScreenImage> band_;
  // The request number of the last put whose completion has not arrived yet.
  std::optional<unsigned long> awaitedPut_;
  PixelSize hostSize_;
  std::unique_ptr<DialogBehaviour> dialog_;
  std::unique_ptr<PointerShapes> pointerShapes_;
  bool grabbed_ = false;
  bool windowDestroyed_ = false;
  bool goneReported_ = false;
};

}  // namespace kel::platform::x11
