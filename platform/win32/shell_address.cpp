// Opening an address with the program the user's system has for it.
#include "platform/win32/win32_platform.h"

#include <objbase.h>
#include <shellapi.h>

#include "platform/win32/wide_text.h"

namespace kel::platform::win32 {

void Win32Platform::OpenAddress(std::string_view address) {
  if (address.empty()) return;
  // Shell extensions that handle the address may use COM; a failure to start it is silent too.
  static const HRESULT com =
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  (void)com;
  ShellExecuteW(nullptr, L"open", Widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace kel::platform::win32
