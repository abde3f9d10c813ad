#include "app/vostrel_r.h"

#include "app/vostrel_b.h"
#include "forms/numbers.h"
#include "forms/picture.h"

namespace kel::app {

Vostrel_R::Vostrel_R(forms::Runtime& runtime)
    : Form(runtime, "Vostrel_R", "Preview Window"), Img_Prev(this, "Img_Prev") {
  SetBackColor(0);
  Img_Prev.stretch = true;
  Img_Prev.SetPicture(forms::LoadAssetPicture("preview.png"));
}

platform::WindowSpec Vostrel_R::WindowSpecification() const {
  platform::WindowSpec spec = Form::WindowSpecification();
  spec.role = platform::WindowRole::Embedded;
  spec.parent = host;
  spec.takesInput = false;
  return spec;
}

void Vostrel_R::Form_Resize() {
  // The host may resize its preview window; the picture keeps filling it.
  Img_Prev.Move(0, 0, ScaleWidth(), ScaleHeight());
}

void ShowPreview(Vostrel_B& module, std::uint32_t hostHandle) {
  forms::Runtime& app = module.App;
  platform::Platform& os = app.Os();

  // 1. The host's handle came with the mode (ReadRunRequest).
  // No host to live in (no number, or a window that does not exist): nothing to show.
  const auto hostArea = hostHandle != 0 ? os.WindowRect(hostHandle) : std::nullopt;
  if (!hostArea) app.End();

  // 2. The host's size in twips, each a 16-bit number.
  const std::int16_t width = forms::CInt(double(app.TwipsPerPixelX()) * hostArea->width);
  const std::int16_t height = forms::CInt(double(app.TwipsPerPixelY()) * hostArea->height);

  // 3-4. A child of the host.
  Vostrel_R& preview = module.Preview();
  preview.host = hostHandle;
  preview.Load();
  if (preview.Window()) preview.Window()->BecomeChildOf(hostHandle);

  // 5-6. Fill the host; the picture takes its size in pixels.
  preview.MoveTwips(0, 0, width, height);
  preview.Img_Prev.Move(0, 0, width / app.TwipsPerPixelX(), height / app.TwipsPerPixelY());

  // 7.
  preview.Show();
}

}  // namespace kel::app
