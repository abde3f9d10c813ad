// PreviewWindow, the preview: a still picture of the march inside the host's little window.
#pragma once

#include "forms/form.h"
#include "forms/image.h"

namespace kel::app {

class PreviewWindow : public forms::Form {
 public:
  explicit PreviewWindow(forms::Runtime& runtime);

  void OnResize() override;

  // The foreign window the preview lives in; set before the form loads.
  platform::NativeHandle host = 0;
  forms::Image PreviewPicture;

 protected:
  platform::WindowSpec WindowSpecification() const override;
};

}  // namespace kel::app
