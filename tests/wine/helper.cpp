// A small Windows program the smoke tests run beside Kelvadrin.scr under Wine:
//   helper host X Y W H MS    a host window for the preview; prints its handle, lists its
//                             children after MS milliseconds, then destroys itself
//   helper cover X Y W H MS   a topmost window over X Y W H, titled "Kelvadrin Test Cover",
//                             that lives MS milliseconds
//   helper desktop TITLE      a known desktop picture that goes once a window TITLE shows
//   helper wait TITLE MS      exits 0 as soon as a window TITLE shows, 1 after MS without
//   helper gone TITLE MS      exits 0 as soon as no window TITLE exists, 1 after MS
//   helper resources FILE     prints the name string 1, the icon sizes, the version and what the
//                             manifest declares of FILE
//   helper where TITLE        prints where the window TITLE is on the screen: "outer X Y W H",
//                             "client X Y W H" and "close X Y", a point of its close box
//   helper presets TITLE      the colour chooser titled TITLE: the colour on the screen of each
//                             of its 16 custom-colour cells, and the system colour of that slot
//   helper key-at-start SCR MS  starts SCR /s, presses Shift MS milliseconds later ("held": as
//                             soon as the program holds the keyboard; "map": as soon as the
//                             display shows) and prints how long after the later of the key and
//                             the display the program ended, or "lost"; exits 0 when the key
//                             ended the run, 3 when it was lost before the program ran
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr COLORREF kHostColour = RGB(255, 0, 255);
// The desktop picture: eight vertical bars.
constexpr COLORREF kBars[] = {RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),
                              RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 255, 255),
                              RGB(128, 64, 0),  RGB(64, 128, 192)};
constexpr UINT_PTR kLifeTimer = 1;
constexpr UINT_PTR kWatchTimer = 2;

std::wstring watchedTitle;

void PaintBars(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const int bars = static_cast<int>(std::size(kBars));
  for (int i = 0; i < bars; ++i) {
    RECT bar{client.right * i / bars, 0, client.right * (i + 1) / bars, client.bottom};
    HBRUSH brush = CreateSolidBrush(kBars[i]);
    FillRect(dc, &bar, brush);
    DeleteObject(brush);
  }
  EndPaint(window, &paint);
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
  wchar_t title[256] = {};
  GetWindowTextW(child, title, 256);
  RECT area;
  GetWindowRect(child, &area);
  POINT corner{area.left, area.top};
  ScreenToClient(GetParent(child), &corner);
  std::printf("child \"%ls\" %ld %ld %ld %ld %s\n", title, corner.x, corner.y,
              area.right - area.left, area.bottom - area.top,
              IsWindowVisible(child) ? "visible" : "hidden");
  return TRUE;
}

LRESULT CALLBACK HelperProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT:
      if (GetWindowLongPtrW(window, GWLP_USERDATA) == 1) {
        PaintBars(window);
        return 0;
      }
      break;
    case WM_TIMER:
      if (w == kLifeTimer) {
        KillTimer(window, kLifeTimer);
        EnumChildWindows(window, PrintChild, 0);
        std::fflush(stdout);
        DestroyWindow(window);
        return 0;
      }
      if (w == kWatchTimer && FindWindowW(nullptr, watchedTitle.c_str()) != nullptr) {
        KillTimer(window, kWatchTimer);
        SetTimer(window, kLifeTimer, 500, nullptr);  // let the copy happen first
        return 0;
      }
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

HWND MakeWindow(const wchar_t* title, DWORD style, RECT area, COLORREF background) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = HelperProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = CreateSolidBrush(background);
  windowClass.lpszClassName = L"KelvadrinTestHelper";
  RegisterClassW(&windowClass);
  return CreateWindowExW(0, windowClass.lpszClassName, title, style, area.left, area.top,
                         area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                         windowClass.hInstance, nullptr);
}

int RunMessages() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

int Host(int x, int y, int width, int height, int lifetime) {
  HWND host = MakeWindow(L"Kelvadrin Test Host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                         {x, y, x + width, y + height}, kHostColour);
  if (host == nullptr) return 1;
  UpdateWindow(host);
  std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(host)));
  std::fflush(stdout);
  SetTimer(host, kLifeTimer, static_cast<UINT>(lifetime), nullptr);
  return RunMessages();
}

int Cover(int x, int y, int width, int height, int lifetime) {
  HWND window = MakeWindow(L"Kelvadrin Test Cover", WS_POPUP, {x, y, x + width, y + height},
                           RGB(0, 128, 255));
  if (window == nullptr) return 1;
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  std::printf("ready\n");
  std::fflush(stdout);
  SetTimer(window, kLifeTimer, static_cast<UINT>(lifetime), nullptr);
  return RunMessages();
}

int Desktop(const wchar_t* until) {
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  HWND window = MakeWindow(L"Kelvadrin Test Desktop", WS_POPUP, screen, RGB(0, 0, 0));
  if (window == nullptr) return 1;
  SetWindowLongPtrW(window, GWLP_USERDATA, 1);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  GdiFlush();
  std::printf("ready\n");
  std::fflush(stdout);
  watchedTitle = until;
  SetTimer(window, kWatchTimer, 50, nullptr);
  return RunMessages();
}

int WaitFor(const wchar_t* title, bool present, int timeout) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeout);
  do {
    // A window shows once it is visible: a form's window is made hidden and placed first.
    const HWND window = FindWindowW(nullptr, title);
    const bool shown = window != nullptr && IsWindowVisible(window);
    if (present ? shown : window == nullptr) return 0;
    Sleep(20);
  } while (GetTickCount64() < end);
  return 1;
}

// What the program's manifest (RT_MANIFEST 1) declares, each as a word, in a fixed order.
void PrintManifest(HMODULE module) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  if (found == nullptr) {
    std::printf("manifest: none\n");
    return;
  }
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
  const std::string text(bytes, SizeofResource(module, found));
  const struct {
    const char* word;
    const char* text;
  } declared[] = {
      {"per-monitor-v2", "<dpiAwareness"},
      {"PerMonitorV2", "PerMonitorV2"},
      {"dpiAware", ">true/pm</dpiAware>"},
      {"common-controls-6", "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""},
      {"windows-7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"},
      {"windows-8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"},
      {"windows-8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"},
      {"windows-10-11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"},
      {"asInvoker", "level=\"asInvoker\""},
  };
  std::printf("manifest:");
  for (const auto& each : declared) {
    if (text.find(each.text) != std::string::npos) std::printf(" %s", each.word);
  }
  std::printf("\n");
}

int Resources(const wchar_t* file) {
  HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return 1;
  wchar_t name[256] = {};
  LoadStringW(module, 1, name, 256);
  std::printf("name: %ls\n", name);
  for (const int size : {16, 32, 48, 256}) {
    HICON icon = static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    ICONINFO info{};
    BITMAP bitmap{};
    if (icon != nullptr && GetIconInfo(icon, &info)) {
      GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    }
    std::printf("icon %d: %ldx%ld\n", size, bitmap.bmWidth, bitmap.bmHeight);
  }
  HRSRC version = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16));  // RT_VERSION
  if (version != nullptr) {
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, version)));
    // VS_FIXEDFILEINFO follows the "VS_VERSION_INFO" key, aligned to 4 bytes, at offset 40.
    const auto* fixed = reinterpret_cast<const VS_FIXEDFILEINFO*>(data + 40);
    if (fixed->dwSignature == 0xFEEF04BD) {
      std::printf("version: %u.%u.%u\n", unsigned{HIWORD(fixed->dwFileVersionMS)},
                  unsigned{LOWORD(fixed->dwFileVersionMS)},
                  unsigned{HIWORD(fixed->dwFileVersionLS)});
    }
  }
  PrintManifest(module);
  return 0;
}

// A point of the window's close box, found by asking the window what lies under points of its
// title bar; (-1, -1) when it has none.
POINT CloseBoxOf(HWND window, const RECT& outer, const POINT& client) {
  for (LONG y = outer.top; y < client.y; ++y) {
    for (LONG x = outer.right - 1; x > outer.left; --x) {
      if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) return {x, y};
    }
  }
  return {-1, -1};
}

int Where(const wchar_t* title) {
  const HWND window = FindWindowW(nullptr, title);
  if (window == nullptr) return 1;
  RECT outer{};
  RECT client{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  POINT corner{0, 0};
  ClientToScreen(window, &corner);
  const POINT close = CloseBoxOf(window, outer, corner);
  std::printf("outer %ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left,
              outer.bottom - outer.top);
  std::printf("client %ld %ld %ld %ld\n", corner.x, corner.y, client.right, client.bottom);
  std::printf("close %ld %ld\n", close.x, close.y);
  return 0;
}

// The colour chooser's grid of custom colours: 8 across, 2 down, slot k at row k / 8.
constexpr int kCustomColourGrid = 721;

int Presets(const wchar_t* title) {
  const HWND chooser = FindWindowW(nullptr, title);
  const HWND grid = chooser != nullptr ? GetDlgItem(chooser, kCustomColourGrid) : nullptr;
  if (grid == nullptr) return 1;
  RECT area{};
  GetClientRect(grid, &area);
  HDC screen = GetDC(nullptr);
  for (int slot = 0; slot < 16; ++slot) {
    POINT centre{(2 * (slot % 8) + 1) * area.right / 16, (2 * (slot / 8) + 1) * area.bottom / 4};
    ClientToScreen(grid, &centre);
    const COLORREF shown = GetPixel(screen, centre.x, centre.y);
    const COLORREF system = GetSysColor(slot);
    std::printf("slot %d shows %06lX system %06lX\n", slot, static_cast<unsigned long>(shown),
                static_cast<unsigned long>(system));
  }
  ReleaseDC(nullptr, screen);
  return 0;
}

void PressShift() {
  INPUT keys[2] = {};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = VK_SHIFT;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
}

int KeyAtStart(const wchar_t* program, const wchar_t* when) {
  std::wstring commandLine = L"\"" + std::wstring(program) + L"\" /s";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const ULONGLONG started = GetTickCount64();
  if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::printf("cannot start\n");
    return 2;
  }
  const bool atMap = std::wstring(when) == L"map";
  const bool atHold = std::wstring(when) == L"held";
  const ULONGLONG delay =
      atMap || atHold ? 0 : static_cast<ULONGLONG>(std::wcstol(when, nullptr, 10));
  // Held: the program's start-up window exists and is the one that gets the keys.
  auto holding = [] {
    const HWND catcher = FindWindowW(L"KelvadrinStartUpInput", nullptr);
    return catcher != nullptr && GetForegroundWindow() == catcher;
  };
  bool heldWhenPressed = false;
  ULONGLONG shown = 0;
  ULONGLONG pressed = 0;
  ULONGLONG ended = 0;
  const ULONGLONG giveUp = started + 20000;
  while (GetTickCount64() < giveUp) {
    const ULONGLONG now = GetTickCount64();
    if (shown == 0 && FindWindowW(nullptr, L"Form1") != nullptr) shown = now;
    const bool due = atMap ? shown != 0 : atHold ? holding() : now >= started + delay;
    if (pressed == 0 && due) {
      heldWhenPressed = holding() || shown != 0;
      PressShift();
      pressed = GetTickCount64();
    }
    if (WaitForSingleObject(process.hProcess, 2) == WAIT_OBJECT_0) {
      ended = GetTickCount64();
      break;
    }
  }
  if (pressed == 0) {
    TerminateProcess(process.hProcess, 1);
    std::printf("no key sent: the program never held the keyboard\n");
    return 1;
  }
  if (ended == 0) {
    TerminateProcess(process.hProcess, 1);
    std::printf(heldWhenPressed ? "lost\n" : "lost, pressed before the program ran\n");
    return heldWhenPressed ? 1 : 3;
  }
  const ULONGLONG from = shown > pressed ? shown : pressed;
  const long long late = static_cast<long long>(ended) - static_cast<long long>(from);
  std::printf("ended %lld ms after the display%s\n", late, shown == 0 ? " (never seen)" : "");
  // How late is a figure for the log, not a verdict: a busy machine makes any bound flaky.
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  auto number = [&](int index) { return index < argc ? std::wcstol(argv[index], nullptr, 10) : 0; };
  if (mode == L"host" && argc == 7) {
    return Host(static_cast<int>(number(2)), static_cast<int>(number(3)),
                static_cast<int>(number(4)), static_cast<int>(number(5)),
                static_cast<int>(number(6)));
  }
  if (mode == L"cover" && argc == 7) {
    return Cover(static_cast<int>(number(2)), static_cast<int>(number(3)),
                 static_cast<int>(number(4)), static_cast<int>(number(5)),
                 static_cast<int>(number(6)));
  }
  if (mode == L"desktop" && argc == 3) return Desktop(argv[2]);
  if (mode == L"wait" && argc == 4) return WaitFor(argv[2], true, static_cast<int>(number(3)));
  if (mode == L"gone" && argc == 4) return WaitFor(argv[2], false, static_cast<int>(number(3)));
  if (mode == L"resources" && argc == 3) return Resources(argv[2]);
  if (mode == L"where" && argc == 3) return Where(argv[2]);
  if (mode == L"presets" && argc == 3) return Presets(argv[2]);
  if (mode == L"key-at-start" && argc == 4) return KeyAtStart(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: helper "
               "host|cover|desktop|wait|gone|resources|where|presets|key-at-start ...\n");
  return 2;
}
