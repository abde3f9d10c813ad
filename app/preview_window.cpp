#include "app/preview_window.h"

#include "app/start_up.h"
#include "classic_rules/numbers.h"
#include "forms/picture.h"

namespace kel::app {

PreviewWindow::PreviewWindow(forms::Runtime& runtime)
    : Form(runtime, "Vostrel_R", "Preview Window"), PreviewPicture(this, "Img_Prev") {
  SetBackColor(0);
  PreviewPicture.stretch = true;
  PreviewPicture.SetPicture(forms::LoadAssetPicture("preview.png"));
}

platform::WindowSpec PreviewWindow::WindowSpecification() const {
  platform::WindowSpec spec = Form::WindowSpecification();
  spec.role = platform::WindowRole::Embedded;
  spec.parent = host;
  spec.takesInput = false;
  return spec;
}

void PreviewWindow::OnResize() {
  // The host may resize its preview window; the picture keeps filling it.
  PreviewPicture.Move(0, 0, ScaleWidth(), ScaleHeight());
}

void ShowPreview(StartUp& startUp, std::uint32_t hostHandle) {
  forms::Runtime& app = startUp.App;
  platform::Platform& os = app.Os();

  // No host to live in (no number, or a window that does not exist): nothing to show.
  const auto hostArea = hostHandle != 0 ? os.WindowRect(hostHandle) : std::nullopt;
  if (!hostArea) app.End();

  // The host's size in twips, each a 16-bit number.
  const std::int16_t width = classic_rules::CInt(double(app.TwipsPerPixelX()) * hostArea->width);
  const std::int16_t height = classic_rules::CInt(double(app.TwipsPerPixelY()) * hostArea->height);

  // A child of the host.
  PreviewWindow& preview = startUp.Preview();
  preview.host = hostHandle;
  preview.Load();
  if (preview.Window()) preview.Window()->BecomeChildOf(hostHandle);

  // Fill the host; the picture takes its size in pixels.
  preview.MoveTwips(0, 0, width, height);
  preview.PreviewPicture.Move(0, 0, width / app.TwipsPerPixelX(), height / app.TwipsPerPixelY());

  preview.Show();
}

}  // namespace kel::app
