/*
 * Checks the Win32 platform layer under Windows or Wine; each entry point prints ok and FAIL lines
 * through its own Checks and returns the failure count. The checks cover the dialog font and its
 * text masks, a dialog-role window with its events, sizes, focus and pointer shapes, the window
 * found under a screen point, and the colour and file choosers. Window events reach the checks
 * through RecordedEvents, which queues one line per event until Take. Each modal chooser call runs
 * inside WithHook, whose thread CBT hook and timers fill the file-wide seen record and answer the
 * dialog. ShowSample draws sample text and keeps its window up for a set time.
 */
#include "tests/wine/dialog_checks.h"

#include <windows.h>

#include <colordlg.h>
#include <commctrl.h>
#include <dlgs.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "platform/win32/chooser_calls.h"
#include "platform/win32/colour_ref.h"
#include "platform/win32/gdi_font.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"
#include "tests/wine/checks.h"

namespace kel::tests {
namespace {

using platform::NativeWindow;
using platform::PixelPoint;
using platform::PixelRect;
using platform::PointerShape;
using platform::WindowAtPoint;
using platform::WindowRole;
using platform::WindowSpec;
using platform::win32::Narrow;
using platform::win32::ToHandle;
using platform::win32::ToHwnd;
using platform::win32::Widen;
using platform::win32::Win32Platform;

std::string Text(int value) {
  return std::to_string(value);
}

// Every event a window reports, one line each, in order.
class RecordedEvents final : public platform::WindowEvents {
 public:
  void KeyDown(int key, int shift) override { Add("down " + Text(key) + " " + Text(shift)); }
  void KeyUp(int key, int shift) override { Add("up " + Text(key) + " " + Text(shift)); }
  void CharTyped(std::string_view utf8) override { Add("typed " + std::string(utf8)); }
  // Buttons and positions are left out and moves are not recorded at all, so the lines hold only
  // what the checks compare.
  void MouseDown(platform::MouseButton, int, int, int) override { Add("mouse down"); }
  void MouseUp(platform::MouseButton, int, int, int) override { Add("mouse up"); }
  void MouseMove(int, int, int, int) override {}
  void Resized(platform::PixelSize size) override {
    Add("resized " + Text(size.width) + "x" + Text(size.height));
  }
  void FocusChanged(bool hasKeyboard) override { Add(hasKeyboard ? "focus in" : "focus out"); }
  void CloseRequested() override { Add("close requested"); }
  void Destroyed() override { Add("destroyed"); }

  // The lines since the last call.
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }

 private:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  std::vector<std::string> lines_;
};

// Lines joined as [a | b], for the detail of a failed check.
std::string Joined(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += (joined.empty() ? "" : " | ") + line;
  return "[" + joined + "]";
}

bool Contains(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const std::string& line : lines) {
    if (line == wanted) return true;
  }
  return false;
}

// A rectangle as "left,top widthxheight".
std::string RectText(const RECT& r) {
  return Text(r.left) + "," + Text(r.top) + " " + Text(r.right - r.left) + "x" +
         Text(r.bottom - r.top);
}

// Only role, title and placement are set; every other WindowSpec field keeps its default.
WindowSpec DialogSpec(std::string title, PixelRect placement) {
  WindowSpec spec;
  spec.role = WindowRole::Dialog;
  spec.title = std::move(title);
  spec.placement = placement;
  return spec;
}

// A picture of a coverage mask in the log, for a person reading it.
void PrintMask(const platform::TextMask& mask) {
  for (int y = 0; y < mask.height; ++y) {
    std::string row = "# ";
    for (int x = 0; x < mask.width; ++x) {
      const int level = mask.coverage[static_cast<std::size_t>(y) * mask.width + x];
      // '.' for no coverage, '+' for partial coverage under 128, '#' from 128 up.
      row += level == 0 ? '.' : level < 128 ? '+' : '#';
    }
    if (y == mask.baseline) row += "  <- baseline";
    std::printf("%s\n", row.c_str());
  }
}

int InkOf(const platform::TextMask& mask) {
  int ink = 0;
  // Counts inked pixels, not total coverage: a pixel at any level above 0 counts once.
  for (const std::uint8_t level : mask.coverage) ink += level > 0 ? 1 : 0;
  return ink;
}

}  // namespace

int CheckDialogFont() {
  Checks checks;
  Win32Platform platform;
  platform::FontSpec spec;
  // The dialog's face at 9.75 points, with charset 128, the value of SHIFTJIS_CHARSET checked
  // below.
  spec.family = "ＭＳ Ｐゴシック";
  spec.points = 9.75;
  spec.charset = 128;
  const std::unique_ptr<platform::NativeFont> font = platform.OpenFont(spec);
  const auto* gdiFont = dynamic_cast<const platform::win32::GdiFont*>(font.get());
  checks.Expect(gdiFont != nullptr, "the dialog font opens");
  // Everything after this needs the GDI handle, so a font of another kind ends the check here.
  if (gdiFont == nullptr) return checks.Failures();

  LOGFONTW asked{};
  GetObjectW(gdiFont->Handle(), sizeof asked, &asked);
  // 9.75 points × 96 / 72 = 13 pixels; a negative lfHeight asks for the character height without
  // internal leading.
  checks.Expect(asked.lfHeight == -13, "9.75 points at 96 dpi ask for 13-pixel characters",
                "lfHeight " + Text(asked.lfHeight));
  HDC dc = CreateCompatibleDC(nullptr);
  // The font is selected into a memory DC so that the face, charset, outline metrics and glyph
  // indices below describe what GDI actually chose.
  HGDIOBJ previous = SelectObject(dc, gdiFont->Handle());
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  const int charset = GetTextCharset(dc);
  // The full name of the font file behind the face, whatever name it answers to.
  std::wstring fullName;
  // Called first without a buffer, it returns the size the metrics need, including the strings
  // stored after the struct.
  const UINT outlineSize = GetOutlineTextMetricsW(dc, 0, nullptr);
  if (outlineSize > 0) {
    std::vector<char> outline(outlineSize);
    auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(outline.data());
    if (GetOutlineTextMetricsW(dc, outlineSize, metrics) != 0) {
      // otmpFullName holds an offset from the start of the struct, not a pointer, so it is added
      // to the buffer's start.
      fullName = reinterpret_cast<const wchar_t*>(
          outline.data() + reinterpret_cast<std::uintptr_t>(metrics->otmpFullName));
    }
  }
  // Every kind of character the dialog shows has a glyph in the font selected: letters, digits,
  // the dots of "...", kana, kanji and half-width katakana.
  const std::wstring shown =
      L"BGM CD MP3 WAV 0123456789 ... Kelvadrin 音楽無し背景色の指定ヘルプ、ｷｬﾝｾﾙ";
  std::vector<WORD> glyphs(shown.size());
  const DWORD mapped = GetGlyphIndicesW(dc, shown.c_str(), static_cast<int>(shown.size()),
                                        glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
  std::wstring missing;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    // With GGI_MARK_NONEXISTING_GLYPHS, a character without a glyph comes back as 0xFFFF.
    if (glyphs[i] == 0xFFFF) missing += shown[i];
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  // The face and the file's full name are printed, so the log shows which font stood behind the
  // name asked for.
  std::printf("face %s\nfont %s\n", Narrow(face).c_str(), Narrow(fullName).c_str());
  checks.Expect(mapped == shown.size() && missing.empty(),
                "every character of the dialog has a glyph in the font selected",
                "missing \"" + Narrow(missing) + "\"");
  checks.Expect(charset == SHIFTJIS_CHARSET, "the font selected has the Shift_JIS character set",
                "charset " + Text(charset));

  const platform::FontMetrics metrics = font->Metrics();
  // Ascent and descent must add up to the height, which must lie between the 13 pixels asked for
  // and 18.
  checks.Expect(metrics.ascent + metrics.descent == metrics.height && metrics.height >= 13 &&
                    metrics.height <= 18,
                "a line of the font is 13 to 18 pixels",
                "ascent " + Text(metrics.ascent) + " descent " + Text(metrics.descent) +
                    " height " + Text(metrics.height));

  const platform::TextMask settei = font->RenderText("設定");
  PrintMask(settei);
  const int ink = InkOf(settei);
  // The mask is one line of the font: its height and baseline equal the metrics, and coverage
  // holds one byte per pixel, width × height.
  checks.Expect(
      settei.height == metrics.height && settei.baseline == metrics.ascent &&
          settei.coverage.size() == static_cast<std::size_t>(settei.width) * settei.height,
      "the mask of \"設定\" is one line high with the font's baseline",
      Text(settei.width) + "x" + Text(settei.height) + " baseline " + Text(settei.baseline));
  // The advance of the two characters must lie within 20 to 28 pixels and equal what MeasureText
  // gives for the same text.
  checks.Expect(
      settei.advance >= 20 && settei.advance <= 28 && settei.advance == font->MeasureText("設定"),
      "\"設定\" advances two full-width characters, as measured",
      "advance " + Text(settei.advance) + ", measured " + Text(font->MeasureText("設定")));
  // At least 40 inked pixels; the mask may be at most 2 pixels wider than the advance, and it may
  // start from 1 pixel left of the pen to 3 pixels right of it.
  checks.Expect(ink >= 40 && settei.width >= 16 && settei.width <= settei.advance + 2 &&
                    settei.originX >= -1 && settei.originX <= 3,
                "\"設定\" renders with ink where the pen went",
                Text(ink) + " inked pixels, width " + Text(settei.width) + ", originX " +
                    Text(settei.originX));

  const platform::TextMask blanks = font->RenderText("  ");
  // Blanks give an empty mask yet still move the pen, and empty text measures nothing.
  checks.Expect(blanks.width == 0 && blanks.advance > 0 && font->MeasureText("") == 0,
                "blanks advance without ink; nothing measures 0",
                "width " + Text(blanks.width) + " advance " + Text(blanks.advance));

  spec.underline = true;
  const std::unique_ptr<platform::NativeFont> underlined = platform.OpenFont(spec);
  const platform::TextMask link = underlined->RenderText("設定");
  int fullRows = 0;
  // Rows from the baseline down are scanned; a row counts as full when its inked pixels come
  // within 2 of the advance, as an underline across the whole text does.
  for (int y = link.baseline; y < link.height; ++y) {
    int inked = 0;
    for (int x = 0; x < link.width; ++x) inked += link.coverage[y * link.width + x] > 0 ? 1 : 0;
    if (inked >= link.advance - 2) ++fullRows;
  }
  checks.Expect(fullRows >= 1, "an underlined font draws a line under the text",
                Text(fullRows) + " full rows below the baseline");
  return checks.Failures();
}

int CheckDialogWindow() {
  Checks checks;
  Win32Platform platform;
  RecordedEvents events;
  // Placement gives the outer corner and the client size: the checks below expect a client area of
  // 421×333 with the frame's top-left at 120,90.
  const PixelRect placement{120, 90, 421, 333};
  std::unique_ptr<NativeWindow> window =
      platform.CreateNativeWindow(DialogSpec("<Kelvadrin> 設定", placement), events);
  const HWND hwnd = ToHwnd(window->Handle());
  checks.Expect(hwnd != nullptr && IsWindow(hwnd), "a dialog-role window is made");
  if (hwnd == nullptr) return checks.Failures();

  RECT client{};
  RECT outer{};
  GetClientRect(hwnd, &client);
  GetWindowRect(hwnd, &outer);
  checks.Expect(client.right == 421 && client.bottom == 333, "the client area is the size asked",
                RectText(client));
  checks.Expect(outer.left == 120 && outer.top == 90, "the outer corner is where asked",
                RectText(outer));
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  // A fixed-size captioned frame: title, system menu and minimise box, with no resizing border, no
  // maximise box, and neither popup nor child style.
  checks.Expect((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) &&
                    (style & WS_MINIMIZEBOX) && !(style & WS_THICKFRAME) &&
                    !(style & WS_MAXIMIZEBOX) && !(style & WS_POPUP) && !(style & WS_CHILD),
                "a fixed frame with a title, a close box and a minimise box",
                "style " + Text(static_cast<int>(style)));
  wchar_t title[64] = {};
  GetWindowTextW(hwnd, title, 64);
  checks.Expect(std::wstring(title) == L"<Kelvadrin> 設定", "the title in Unicode", Narrow(title));

  window->Show();
  Pump();
  // Events from showing are dropped, so the next Take holds only what the move caused.
  events.Take();
  window->Move({200, 150, 300, 200});
  Pump();
  GetClientRect(hwnd, &client);
  GetWindowRect(hwnd, &outer);
  checks.Expect(
      client.right == 300 && client.bottom == 200 && outer.left == 200 && outer.top == 150,
      "a move keeps the client size asked and the outer corner",
      RectText(outer) + ", client " + RectText(client));
  checks.Expect(Contains(events.Take(), "resized 300x200"), "a move reports the new size");

  // SendMessageW runs the window procedure before it returns, so the events it causes are already
  // recorded when Take runs.
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  const std::vector<std::string> closing = events.Take();
  // For a dialog, a close only reports the request; the window must still exist afterward.
  checks.Expect(closing == std::vector<std::string>{"close requested"} && IsWindow(hwnd),
                "the close box asks, and the window stays until the program destroys it",
                Joined(closing));

  SendMessageW(hwnd, WM_CHAR, 0x8A2D, 0);  // 設
  SendMessageW(hwnd, WM_CHAR, 0xFF8C, 0);  // ﾌ
  SendMessageW(hwnd, WM_CHAR, 0xD83D, 0);  // 😀, in two units
  SendMessageW(hwnd, WM_CHAR, 0xDE00, 0);
  SendMessageW(hwnd, WM_CHAR, VK_BACK, 0);  // a key, not text
  const std::vector<std::string> typed = events.Take();
  // The two halves of a surrogate pair give one typed line; backspace gives none.
  checks.Expect(typed == std::vector<std::string>{"typed 設", "typed ﾌ", "typed 😀"},
                "typed characters arrive as UTF-8, pairs joined, control characters left out",
                Joined(typed));
  // Answering TRUE to UNICODE_NOCHAR tells the sender that the window accepts whole code points
  // through WM_UNICHAR.
  checks.Expect(SendMessageW(hwnd, WM_UNICHAR, UNICODE_NOCHAR, 0) == TRUE,
                "whole code points are welcome");
  SendMessageW(hwnd, WM_UNICHAR, 0x1F600, 0);
  SendMessageW(hwnd, WM_KEYUP, VK_TAB, 0);
  const std::vector<std::string> more = events.Take();
  // VK_TAB is 9 and no shift state was passed, hence "up 9 0".
  checks.Expect(more == std::vector<std::string>{"typed 😀", "up 9 0"},
                "a code point from an input method, and a key going up", Joined(more));

  // Another window takes the keyboard, then ours takes it back.
  RecordedEvents otherEvents;
  std::unique_ptr<NativeWindow> other =
      platform.CreateNativeWindow(DialogSpec("Kelvadrin Other", {500, 400, 100, 80}), otherEvents);
  // Showing the second window takes the keyboard from the first, which must report "focus out".
  other->Show();
  Pump();
  const std::vector<std::string> lost = events.Take();
  window->TakeKeyboard();
  Pump();
  const std::vector<std::string> regained = events.Take();
  checks.Expect(Contains(lost, "focus out") && Contains(regained, "focus in") && GetFocus() == hwnd,
                "the keyboard goes and comes back",
                "lost " + Joined(lost) + ", regained " + Joined(regained));
  other.reset();

  struct Shape {
    const char* name;
    PointerShape shape;
    const wchar_t* cursor;
  };
  const Shape shapes[] = {{"hand", PointerShape::Hand, IDC_HAND},
                          {"busy", PointerShape::Busy, IDC_WAIT},
                          {"arrow", PointerShape::Arrow, IDC_ARROW}};
  for (const Shape& shape : shapes) {
    window->SetPointerShape(shape.shape);
    // The cursor is cleared first, so after WM_SETCURSOR the current cursor can only be the one
    // the window set for its shape.
    SetCursor(nullptr);
    // HTCLIENT with a mouse move asks for the cursor over the client area.
    SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    checks.Expect(GetCursor() == LoadCursorW(nullptr, shape.cursor),
                  std::string("the pointer shape over the client area: ") + shape.name);
  }

  platform.AnimateZoom({0, 0, 10, 10}, {200, 150, 300, 230});
  // Only that the call comes back is checked; the animation gives no result to compare.
  checks.Expect(true, "the zoom animation returns");

  window.reset();
  // Destroying through the program's own reset raises no Destroyed event, unlike a close on the
  // full-screen display below.
  checks.Expect(!IsWindow(hwnd) && events.Take().empty(),
                "the program's own destroy goes without a Destroyed report");

  // The display keeps its old way: a close takes the window and reports it gone.
  WindowSpec display;
  display.role = WindowRole::FullScreenDisplay;
  display.title = "Kelvadrin Display Check";
  display.placement = {0, 0, 64, 64};
  std::unique_ptr<NativeWindow> shown = platform.CreateNativeWindow(display, events);
  const HWND displayWindow = ToHwnd(shown->Handle());
  // A close on the full-screen display destroys it at once and reports that, with no close
  // request.
  SendMessageW(displayWindow, WM_CLOSE, 0, 0);
  const std::vector<std::string> displayClosing = events.Take();
  checks.Expect(!IsWindow(displayWindow) && Contains(displayClosing, "destroyed") &&
                    !Contains(displayClosing, "close requested"),
                "a close still ends the full-screen display", Joined(displayClosing));

  const std::optional<platform::Pixel> background = platform.SystemColour(COLOR_WINDOW);
  // A known index gives the same colour as GetSysColor converted by PixelOf; indices 31 and -1
  // give nothing.
  checks.Expect(background && *background == platform::win32::PixelOf(GetSysColor(COLOR_WINDOW)) &&
                    !platform.SystemColour(31) && !platform.SystemColour(-1),
                "system colours by index, none for an index the system does not know");
  // Only that these two calls return is checked.
  platform.OpenAddress("");
  platform.OpenAddress("kelvadrin-no-such-scheme:nothing");
  checks.Expect(true, "an address nothing opens fails silently");
  return checks.Failures();
}

// Finds which window lies under four screen points: our client area, our title bar, the middle of
// another program's window placed over ours at the rectangle passed in, and a spot of bare
// desktop. The first point is tried again after ours is hidden.
int CheckPointer(int coverX, int coverY, int coverWidth, int coverHeight) {
  Checks checks;
  Win32Platform platform;
  RecordedEvents events;
  std::unique_ptr<NativeWindow> window = platform.CreateNativeWindow(
      DialogSpec("Kelvadrin Pointer Check", {150, 150, 300, 250}), events);
  window->Show();
  Pump();
  const std::optional<PixelRect> outer = platform.WindowRect(window->Handle());
  checks.Expect(outer.has_value(), "our window has a rectangle");
  if (!outer) return checks.Failures();

  // The pointer is moved through Win32 directly and read back through the platform, which must
  // report the same screen pixels.
  SetCursorPos(211, 187);
  Pump();
  const std::optional<PixelPoint> pointer = platform.PointerPosition();
  checks.Expect(pointer == PixelPoint{211, 187}, "the pointer position in screen pixels",
                pointer ? Text(pointer->x) + "," + Text(pointer->y) : "none");

  struct Probe {
    const char* name;
    PixelPoint point;
    WindowAtPoint::Kind kind;
  };
  const Probe probes[] = {
      {"our client area",
       {outer->x + 20, outer->y + outer->height - 20},
       WindowAtPoint::Kind::Ours},
      {"our title bar", {outer->x + 20, outer->y + 5}, WindowAtPoint::Kind::Ours},
      {"another program's window over ours",
       {coverX + coverWidth / 2, coverY + coverHeight / 2},
       WindowAtPoint::Kind::Foreign},
      {"the bare desktop", {1000, 740}, WindowAtPoint::Kind::Nothing},
  };
  for (const Probe& probe : probes) {
    const WindowAtPoint at = platform.WindowAt(probe.point);
    const bool ours = probe.kind == WindowAtPoint::Kind::Ours;
    // The handle must be ours exactly when the kind is Ours; for Foreign and Nothing it must not
    // be our window.
    checks.Expect(
        at.kind == probe.kind && (at.window == window->Handle()) == ours,
        std::string("the window under ") + probe.name,
        "kind " + Text(static_cast<int>(at.kind)) + " window " + Text(static_cast<int>(at.window)));
  }
  window->Hide();
  Pump();
  // The same client-area point must find nothing once the window is hidden.
  const WindowAtPoint hidden = platform.WindowAt(probes[0].point);
  checks.Expect(hidden.kind == WindowAtPoint::Kind::Nothing, "a hidden window is not under a point",
                "kind " + Text(static_cast<int>(hidden.kind)));
  return checks.Failures();
}

namespace {

// What the hook saw of a chooser as it opened, and what it did with it.
struct ChooserSeen {
  // The first chooser the hook saw activate; later ones are ignored until WithHook resets this.
  HWND dialog = nullptr;
  HWND owner = nullptr;
  // Set while the chooser is open; a modal chooser disables its owner, which makes this false.
  bool ownerEnabled = true;
  std::wstring title;
  // Becomes false when the button is missing or disabled.
  bool customColoursButtonEnabled = true;
  std::wstring firstFilter;
  bool readOnlyBoxVisible = true;
  std::wstring nameAtOpen;
  bool listsSong = false;   // "曲 song.mp3", matched by "*.MP3" whatever the case
  bool listsOther = false;  // "other.txt", which no pattern matches
  // Set when the 20-second timer fired while the call was still running.
  bool timedOut = false;
};

// How the hook answers a chooser: Cancel, or OK after typing a name when there is one.
struct ChooserAnswer {
  bool ok = false;
  // Typed into the name field before OK; an empty name leaves the field as it is.
  std::wstring name;
};

// File-wide because the hook and timer callbacks carry no context of their own; WithHook resets
// both before each call.
ChooserSeen seen;
ChooserAnswer answer;

std::wstring ItemText(HWND dialog, int id) {
  wchar_t text[512] = {};
  // Text longer than 511 characters is cut off.
  GetDlgItemTextW(dialog, id, text, 512);
  return text;
}

bool IsChooser(HWND window) {
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  // #32770 is the system dialog class, which the colour and the file chooser both use.
  return std::wcscmp(className, L"#32770") == 0;
}

int NameFieldOf(HWND dialog) {
  // The Explorer-style chooser's file name field is the combo box cmb13; the older style uses the
  // edit control edt1.
  return GetDlgItem(dialog, cmb13) != nullptr ? cmb13 : edt1;
}

void Answer(HWND dialog) {
  if (!answer.name.empty()) SetDlgItemTextW(dialog, NameFieldOf(dialog), answer.name.c_str());
  // Posted rather than sent, so the chooser handles it in its own loop after this callback
  // returns.
  PostMessageW(dialog, WM_COMMAND, answer.ok ? IDOK : IDCANCEL, 0);
}

// Whether the chooser's list of files holds one whose name starts so.
bool ListsFile(HWND dialog, const wchar_t* nameStart) {
  struct Search {
    const wchar_t* name;
    bool found;
  } search{nameStart, false};
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM data) -> BOOL {
        auto& wanted = *reinterpret_cast<Search*>(data);
        wchar_t className[32] = {};
        GetClassNameW(child, className, 32);
        if (std::wcscmp(className, L"SysListView32") != 0) return TRUE;
        LVFINDINFOW find{};
        find.flags = LVFI_STRING | LVFI_PARTIAL;
        find.psz = wanted.name;
        // A start index of -1 searches from the first item; LVFI_PARTIAL matches names that begin
        // with the text, and -1 comes back when none does.
        wanted.found = SendMessageW(child, LVM_FINDITEMW, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(&find)) >= 0;
        // Returning FALSE once found ends the enumeration.
        return !wanted.found;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Looks at a chooser once it has filled its controls, then answers it.
void CALLBACK InspectAndAnswer(HWND, UINT, UINT_PTR timer, DWORD) {
  // The timer is killed first, so the inspection runs only once.
  KillTimer(nullptr, timer);
  const HWND dialog = seen.dialog;
  // The chooser may have closed during the wait.
  if (!IsWindow(dialog)) return;
  seen.owner = GetWindow(dialog, GW_OWNER);
  seen.ownerEnabled = seen.owner != nullptr && IsWindowEnabled(seen.owner);
  wchar_t title[256] = {};
  GetWindowTextW(dialog, title, 256);
  seen.title = title;
  const HWND customColours = GetDlgItem(dialog, COLOR_MIX);
  seen.customColoursButtonEnabled = customColours != nullptr && IsWindowEnabled(customColours);
  const HWND filters = GetDlgItem(dialog, cmb1);
  // CB_GETLBTEXTLEN returns CB_ERR, -1, when there is no first item; -1 also stands in for a
  // missing combo box, and either case skips the read.
  const LRESULT length = filters != nullptr ? SendMessageW(filters, CB_GETLBTEXTLEN, 0, 0) : -1;
  if (length >= 0) {
    // One extra character for the terminating null that CB_GETLBTEXT writes, trimmed off
    // afterward.
    std::wstring first(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(filters, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first.data()));
    first.resize(static_cast<std::size_t>(length));
    seen.firstFilter = first;
  }
  const HWND readOnly = GetDlgItem(dialog, chx1);
  seen.readOnlyBoxVisible = readOnly != nullptr && IsWindowVisible(readOnly);
  seen.nameAtOpen = ItemText(dialog, NameFieldOf(dialog));
  seen.listsSong = ListsFile(dialog, L"曲 song");
  seen.listsOther = ListsFile(dialog, L"other");
  Answer(dialog);
}

LRESULT CALLBACK WatchChoosers(int code, WPARAM w, LPARAM l) {
  // Only the first chooser is taken; inspecting it is put off for 500 ms on a thread timer, which
  // the chooser's modal loop dispatches.
  if (code == HCBT_ACTIVATE && seen.dialog == nullptr && IsChooser(reinterpret_cast<HWND>(w))) {
    seen.dialog = reinterpret_cast<HWND>(w);
    SetTimer(nullptr, 0, 500, InspectAndAnswer);
  }
  return CallNextHookEx(nullptr, code, w, l);
}

BOOL CALLBACK CancelChooser(HWND window, LPARAM) {
  // Every chooser window of this thread is cancelled, whichever one the hook saw.
  if (IsChooser(window)) PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}

// A chooser the hook never saw is cancelled after a while, so the check cannot hang.
void CALLBACK GiveUp(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  seen.timedOut = true;
  EnumThreadWindows(GetCurrentThreadId(), CancelChooser, 0);
}

// Runs one modal chooser call with the hook watching this thread and a 20-second give-up timer,
// and returns the call's own result. Hook and timer are removed once the call returns, so a later
// chooser is not answered with this call's settings.
template <typename Call>
auto WithHook(ChooserAnswer given, Call call) {
  seen = {};
  answer = std::move(given);
  const UINT_PTR timer = SetTimer(nullptr, 0, 20000, GiveUp);
  HHOOK hook = SetWindowsHookExW(WH_CBT, WatchChoosers, nullptr, GetCurrentThreadId());
  // The call blocks in the chooser's modal loop, and the hook's timer and GiveUp run inside that
  // loop.
  auto result = call();
  UnhookWindowsHookEx(hook);
  KillTimer(nullptr, timer);
  return result;
}

}  // namespace

// First checks the records the chooser calls build without showing them, then runs each chooser
// for real, cancelled and with OK, using files made in the given folder.
int CheckChoosers(const char* folder) {
  Checks checks;
  Win32Platform platform;
  RecordedEvents events;
  std::unique_ptr<NativeWindow> owner =
      platform.CreateNativeWindow(DialogSpec("<Kelvadrin>", {100, 100, 200, 120}), events);
  owner->Show();
  Pump();
  const HWND ownerWindow = ToHwnd(owner->Handle());

  platform::ColourChooserRequest colourRequest;
  colourRequest.owner = owner->Handle();
  // Sixteen distinct presets: k = 1 gives 0x0F0E0D + 0x102030 = 0x1F2E3D.
  for (int k = 0; k < 16; ++k) colourRequest.presets.push_back(0x0F0E0D * k + 0x102030);
  {
    // The call object lives only in this block; its record is read without showing the chooser.
    platform::win32::ColourChooserCall call(colourRequest);
    const CHOOSECOLORW& record = call.Record();
    bool presetsAsGiven = record.lpCustColors != nullptr;
    for (int k = 0; presetsAsGiven && k < 16; ++k) {
      presetsAsGiven =
          record.lpCustColors[k] ==
          platform::win32::ColourRefOf(colourRequest.presets[static_cast<std::size_t>(k)]);
    }
    checks.Expect(record.lStructSize == sizeof(CHOOSECOLORW) && record.hwndOwner == ownerWindow &&
                      record.Flags == CC_PREVENTFULLOPEN && record.rgbResult == 0 &&
                      record.lpfnHook == nullptr && record.lpTemplateName == nullptr,
                  "the colour chooser: owner, CC_PREVENTFULLOPEN alone, nothing preselected",
                  "flags " + Text(static_cast<int>(record.Flags)));
    checks.Expect(presetsAsGiven, "the colour chooser's 16 presets, red in the low byte");
  }
  platform::OpenFileRequest fileRequest;
  fileRequest.owner = owner->Handle();
  fileRequest.title = "ﾌｧｲﾙを開く";
  fileRequest.filterDescription = "BGMﾌｧｲﾙ (MP3 WAV)";
  fileRequest.filterPatterns = "*.MP3;*.WAV";
  {
    platform::win32::OpenFileCall call(fileRequest);
    const OPENFILENAMEW& record = call.Record();
    // The literal's own terminating null makes the list end in two nulls, and std::size counts it,
    // so the comparison covers both.
    static constexpr wchar_t kFilter[] = L"BGMﾌｧｲﾙ (MP3 WAV)\0*.MP3;*.WAV\0";  // + the closing 0
    checks.Expect(record.lpstrFilter != nullptr &&
                      std::wmemcmp(record.lpstrFilter, kFilter, std::size(kFilter)) == 0,
                  "the file chooser's one filter, description and patterns");
    checks.Expect(record.lStructSize == sizeof(OPENFILENAMEW) && record.hwndOwner == ownerWindow &&
                      record.Flags == OFN_HIDEREADONLY && record.lpstrTitle != nullptr &&
                      std::wstring(record.lpstrTitle) == L"ﾌｧｲﾙを開く" &&
                      record.lpstrInitialDir == nullptr && record.lpfnHook == nullptr,
                  "the file chooser: owner, title, only OFN_HIDEREADONLY (a new name is taken)",
                  "flags " + Text(static_cast<int>(record.Flags)));
    // 32768 holds the longest extended-length Windows path with its null.
    checks.Expect(
        record.lpstrFile != nullptr && record.lpstrFile[0] == L'\0' && record.nMaxFile >= 32768,
        "the file chooser starts without a name, with room for a long path",
        "nMaxFile " + Text(static_cast<int>(record.nMaxFile)));
  }
  {
    platform::OpenFileRequest orphan = fileRequest;
    // A value that is no window handle; the record must get no owner instead of passing it on.
    orphan.owner = 0xDEAD0;
    platform::win32::OpenFileCall call(orphan);
    checks.Expect(call.Record().hwndOwner == nullptr, "a bogus owner handle is not passed on");
  }

  // An empty answer cancels, and the hook records the owner and controls while the chooser is up.
  const std::optional<platform::Pixel> cancelledColour =
      WithHook({}, [&] { return platform.ChooseColour(colourRequest); });
  checks.Expect(seen.dialog != nullptr && !seen.timedOut && !cancelledColour,
                "a cancelled colour chooser answers nothing");
  // The owner is disabled while the chooser is open and enabled again after it returns.
  checks.Expect(seen.owner == ownerWindow && !seen.ownerEnabled && IsWindowEnabled(ownerWindow),
                "the colour chooser is modal over its owner");
  checks.Expect(!seen.customColoursButtonEnabled, "the custom-colour editor cannot be opened");
  // OK with no name accepts whatever colour the chooser started on, so the check only asks that
  // some colour comes back.
  const std::optional<platform::Pixel> chosenColour =
      WithHook({true, L""}, [&] { return platform.ChooseColour(colourRequest); });
  checks.Expect(seen.dialog != nullptr && chosenColour.has_value(),
                "a colour chooser closed with OK answers");

  // The chooser starts in the current folder, where a song and another file lie.
  const std::wstring songFolder = Widen(folder);
  const std::wstring song = songFolder + L"\\曲 song.mp3";
  for (const std::wstring& name : {song, songFolder + L"\\other.txt"}) {
    // Empty files are enough, since only their names appear in the list.
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  SetCurrentDirectoryW(songFolder.c_str());
  const std::optional<std::string> cancelledFile =
      WithHook({}, [&] { return platform.ChooseOpenFile(fileRequest); });
  checks.Expect(seen.dialog != nullptr && !seen.timedOut && !cancelledFile,
                "a cancelled file chooser answers nothing");
  checks.Expect(seen.owner == ownerWindow && !seen.ownerEnabled && IsWindowEnabled(ownerWindow),
                "the file chooser is modal over its owner");
  checks.Expect(seen.title == L"ﾌｧｲﾙを開く" && seen.firstFilter == L"BGMﾌｧｲﾙ (MP3 WAV)",
                "the file chooser shows the title and the filter",
                Narrow(seen.title) + " / " + Narrow(seen.firstFilter));
  checks.Expect(!seen.readOnlyBoxVisible && seen.nameAtOpen.empty(),
                "no read-only box, no name at the start", Narrow(seen.nameAtOpen));

  checks.Expect(seen.listsSong && !seen.listsOther,
                "the filter shows song.mp3 for *.MP3, and hides other files");
  const std::optional<std::string> chosenFile =
      WithHook({true, song}, [&] { return platform.ChooseOpenFile(fileRequest); });
  checks.Expect(chosenFile == Narrow(song), "a chosen file answers its full path in UTF-8",
                chosenFile ? *chosenFile : "nothing");

  // A name code page 932 cannot write is answered by its short form, which it can.
  const std::wstring foreign = songFolder + L"\\Björk Ørsted.mp3";
  const HANDLE made = CreateFileW(foreign.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (made != INVALID_HANDLE_VALUE) CloseHandle(made);
  wchar_t shortForm[MAX_PATH] = {};
  // Taken before the chooser runs, to compare with its answer.
  const DWORD shortLength = GetShortPathNameW(foreign.c_str(), shortForm, MAX_PATH);
  const std::optional<std::string> chosenForeign =
      WithHook({true, foreign}, [&] { return platform.ChooseOpenFile(fileRequest); });
  // Utf8ToCp932 having a value means every character of the answer has a code page 932 form.
  checks.Expect(shortLength > 0 && chosenForeign == Narrow(shortForm) &&
                    platform::Utf8ToCp932(*chosenForeign).has_value(),
                "a name code page 932 cannot write is answered by its short path, which it can",
                (chosenForeign ? *chosenForeign : "nothing") + " / " + Narrow(shortForm));
  return checks.Failures();
}

namespace {

// Blends a mask in black onto a picture, the pen at (penX, baselineY).
void DrawText(platform::PixelBuffer& picture, const platform::TextMask& mask, int penX,
              int baselineY) {
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      // originX shifts the mask from the pen, and the mask's baseline row lands on baselineY.
      const int px = penX + mask.originX + x;
      const int py = baselineY - mask.baseline + y;
      // Pixels off the picture are skipped, so text may run past its edges.
      if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
      const unsigned coverage = mask.coverage[static_cast<std::size_t>(y) * mask.width + x];
      platform::Pixel& pixel = picture.pixels[static_cast<std::size_t>(py) * picture.width + px];
      auto channel = [&](int shift) {
        // Each channel is scaled toward black by the coverage: a channel of 200 becomes 0 under
        // coverage 255, and 200 × 127 / 255 = 99 under 128.
        return ((pixel >> shift & 0xFF) * (255 - coverage) / 255) << shift;
      };
      // Only the three colour channels are rebuilt, so any bits above them come out zero.
      pixel = channel(16) | channel(8) | channel(0);
    }
  }
}

}  // namespace

// Shows a dialog-role window at x, y with three lines of text in the dialog font and one
// underlined line, prints where its client area lies, and keeps handling messages for the given
// milliseconds before returning 0. It returns 1 if either font cannot be opened.
int ShowSample(int x, int y, int milliseconds) {
  Win32Platform platform;
  RecordedEvents events;
  const int width = 320;
  const int height = 120;
  std::unique_ptr<NativeWindow> window =
      platform.CreateNativeWindow(DialogSpec("<Kelvadrin> 設定", {x, y, width, height}), events);
  platform::FontSpec spec;
  spec.family = "ＭＳ Ｐゴシック";
  spec.points = 9.75;
  const std::unique_ptr<platform::NativeFont> font = platform.OpenFont(spec);
  spec.underline = true;
  const std::unique_ptr<platform::NativeFont> link = platform.OpenFont(spec);
  if (!font || !link) return 1;

  platform::PixelBuffer picture{width, height, {}};
  // Every pixel starts as one flat background colour.
  picture.pixels.assign(static_cast<std::size_t>(width) * height, 0xD4D0C8);
  // Lines are spaced by the font's height plus 6 pixels; the first baseline lies the font's ascent
  // below a 10-pixel margin.
  const int line = font->Metrics().height + 6;
  const char* lines[] = {"背景 : デスクトップ画面", "BGMﾌｧｲﾙ (MP3 WAV)", "ﾌｧｲﾙを開く"};
  int baseline = 10 + font->Metrics().ascent;
  for (const char* text : lines) {
    DrawText(picture, font->RenderText(text), 12, baseline);
    baseline += line;
  }
  DrawText(picture, link->RenderText("設定を保存"), 12, baseline);

  window->Show();
  const PixelRect all{0, 0, width, height};
  // The whole picture is presented once, with one changed rectangle covering all of it and a
  // stride equal to the width.
  window->Present({picture.pixels.data(), width, height, width}, {&all, 1});
  // Where the client area is on the screen, for whoever takes the picture.
  POINT corner{0, 0};
  ClientToScreen(ToHwnd(window->Handle()), &corner);
  std::printf("client %ld %ld %d %d\n", corner.x, corner.y, width, height);
  std::fflush(stdout);
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  while (GetTickCount64() < end) {
    // Waits up to 50 ms for input, then handles what came, so the window keeps answering until the
    // time is up.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    Pump();
  }
  return 0;
}

}  // namespace kel::tests
