// The settings dialog's claim on Windows: a named mutex of the session. Creating a named object
// is atomic, and the system removes it when the last handle to it closes, so a crashed dialog
// leaves no claim behind.
#include <windows.h>

#include "platform/win32/win32_platform.h"

namespace kel::platform::win32 {

namespace {

constexpr wchar_t kClaimName[] = L"Local\\KELVADRIN_SETTINGS";

}  // namespace

bool Win32Platform::ClaimSettingsDialog(DialogClaim how) {
  if (how == DialogClaim::Look) {
    const HANDLE held = OpenMutexW(SYNCHRONIZE, FALSE, kClaimName);
    if (held == nullptr) return true;
    CloseHandle(held);
    return false;
  }
  const HANDLE claim = CreateMutexW(nullptr, FALSE, kClaimName);
  if (claim == nullptr) return false;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(claim);
    return false;
  }
  // Held until the program ends: the system closes the handle then.
  return true;
}

}  // namespace kel::platform::win32
