// Vostrel_R, the preview: a still picture of the march inside the host's little window.
#pragma once

#include "forms/form.h"
#include "forms/image.h"

namespace kel::app {

class Vostrel_R : public forms::Form {
 public:
  explicit Vostrel_R(forms::Runtime& runtime);

  void Form_Resize() override;

  // The foreign window the preview lives in; set before the form loads.
  platform::NativeHandle host = 0;
  forms::Image Img_Prev;

 protected:
  platform::WindowSpec WindowSpecification() const override;
};

}  // namespace kel::app
