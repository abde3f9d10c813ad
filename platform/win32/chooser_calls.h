// The records the system's colour and open-file choosers are called with, built from the seam's
// requests. Each record points into buffers its call object owns, so a call object stays put.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <array>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kel::platform::win32 {

// Room for a long path in the file chooser's answer.
inline constexpr DWORD kOpenFileBufferLength = 32768;

class ColourChooserCall {
 public:
  explicit ColourChooserCall(const ColourChooserRequest& request);
  ColourChooserCall(const ColourChooserCall&) = delete;
  ColourChooserCall& operator=(const ColourChooserCall&) = delete;

  CHOOSECOLORW& Record() { return record_; }

 private:
  std::array<COLORREF, 16> presets_{};
  CHOOSECOLORW record_{};
};

class OpenFileCall {
 public:
  explicit OpenFileCall(const OpenFileRequest& request);
  OpenFileCall(const OpenFileCall&) = delete;
  OpenFileCall& operator=(const OpenFileCall&) = delete;

  OPENFILENAMEW& Record() { return record_; }
  // The chosen file's full path, UTF-8, once the chooser has said yes.
  std::string ChosenPath() const;

 private:
  std::wstring title_;
  std::wstring filter_;  // description, patterns, each ended by a zero, and a closing zero
  std::vector<wchar_t> file_;
  OPENFILENAMEW record_{};
};

// The owner a chooser is modal over: nothing when the handle names no window.
HWND ChooserOwner(NativeHandle owner);

}  // namespace kel::platform::win32
