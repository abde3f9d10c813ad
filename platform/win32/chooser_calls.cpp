#include "platform/win32/chooser_calls.h"

#include <algorithm>

#include "platform/win32/colour_ref.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide_text.h"

namespace kel::platform::win32 {

HWND ChooserOwner(NativeHandle owner) {
  const HWND window = ToHwnd(owner);
  return window != nullptr && IsWindow(window) ? window : nullptr;
}

ColourChooserCall::ColourChooserCall(const ColourChooserRequest& request) {
  // Slots without a preset stay white, as the system's own chooser starts them.
  presets_.fill(RGB(255, 255, 255));
  const std::size_t given = std::min(request.presets.size(), presets_.size());
  std::transform(request.presets.begin(), request.presets.begin() + given, presets_.begin(),
                 ColourRefOf);
  record_.lStructSize = sizeof record_;
  record_.hwndOwner = ChooserOwner(request.owner);
  record_.hInstance = reinterpret_cast<HWND>(GetModuleHandleW(nullptr));
  record_.rgbResult = 0;
  record_.lpCustColors = presets_.data();
  // No custom-colour editor, and without CC_RGBINIT nothing is preselected.
  record_.Flags = CC_PREVENTFULLOPEN;
}

OpenFileCall::OpenFileCall(const OpenFileRequest& request)
    : title_(Widen(request.title)), file_(kOpenFileBufferLength, L'\0') {
  filter_ = Widen(request.filterDescription);
  filter_ += L'\0';
  filter_ += Widen(request.filterPatterns);
  filter_ += L'\0';  // the string's own terminator closes the list
  record_.lStructSize = sizeof record_;
  record_.hwndOwner = ChooserOwner(request.owner);
  record_.hInstance = GetModuleHandleW(nullptr);
  record_.lpstrFilter = filter_.c_str();
  record_.nFilterIndex = 1;
  record_.lpstrFile = file_.data();
  record_.nMaxFile = static_cast<DWORD>(file_.size());
  record_.lpstrTitle = title_.empty() ? nullptr : title_.c_str();
  // A typed name of a file that does not exist is taken as it stands: the next run drops a
  // music file it cannot open. The read-only box would offer a choice that means nothing here.
  record_.Flags = OFN_HIDEREADONLY;
}

std::string OpenFileCall::ChosenPath() const {
  const auto end = std::find(file_.begin(), file_.end(), L'\0');
  return Narrow(std::wstring_view(file_.data(), static_cast<std::size_t>(end - file_.begin())));
}

}  // namespace kel::platform::win32
