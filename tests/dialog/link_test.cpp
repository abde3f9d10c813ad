// The link opens the program's own help page, with the busy pointer while it does.
#include "dialog/settings_dialog_link.h"
#include "dialog_fixture.h"

namespace kel::dialog {
namespace {

namespace fs = std::filesystem;

// The pointer is moved in screen coordinates over the link's middle, then over Labels(9); the
// window's pointer shape is read after each move, so the hand shows only while over the link.
TEST_F(DialogTest, TheLinkIsWhiteUnderlinedWithThePointingHand) {
  SettingsDialog& dialog = Open();
  EXPECT_EQ(dialog.HelpLink.ForeColor(), 0xFFFFFF);
  EXPECT_EQ(dialog.HelpLink.BackStyle(), 0);
  EXPECT_TRUE(dialog.HelpLink.Font().underline);
  os.MovePointer(OnScreen(MiddleInWindow(dialog.HelpLink)));
  EXPECT_EQ(Window().Pointer(), platform::PointerShape::Hand);
  os.MovePointer(OnScreen(MiddleInWindow(dialog.Labels(9))));
  EXPECT_EQ(Window().Pointer(), platform::PointerShape::Arrow);
}

TEST_F(DialogTest, AClickOpensTheAddressUnderTheBusyPointerAndTheDialogStays) {
  WriteBytes(folder / "help.html", "<html></html>");
  SettingsDialog& dialog = Open();
  // Moving onto the link before clearing the recorded calls keeps the hover's own calls out, so
  // the compared list holds only what the click records.
  os.MovePointer(OnScreen(MiddleInWindow(dialog.HelpLink)));
  os.calls.Clear();
  Click(dialog.HelpLink);
  using platform::PointerShape;
  const std::vector<platform::headless::Call> expected{
      call::SetPointerShape{dialog.hWnd(), PointerShape::Busy},
      call::OpenAddress{FileUrl(folder / "help.html")},
      call::SetPointerShape{dialog.hWnd(), PointerShape::Hand},
  };
  // Only pointer and address calls are kept, in order: busy is set before the address is opened
  // and the hand comes back after it.
  EXPECT_EQ((os.calls.Only<call::SetPointerShape, call::OpenAddress>()), expected);
  EXPECT_TRUE(dialog.Loaded());
  // A second click opens the address again, so both opens are counted since the clear.
  Click(dialog.HelpLink);
  EXPECT_EQ(os.calls.Of<call::OpenAddress>().size(), 2u);
}

TEST(HelpAddress, IsThePageBesideTheProgramOrInThePackagesDocumentation) {
  kel::testing::TestFolder scratch;
  const fs::path root = scratch.Path();
  const fs::path program = root / "libexec" / "xscreensaver";
  const fs::path documentation = root / "share" / "doc" / "kelvadrin";
  fs::create_directories(program);
  fs::create_directories(documentation);
  // None yet: the one beside the program, which opens to nothing.
  EXPECT_EQ(HelpAddress(program), FileUrl(program / "help.html"));
  WriteBytes(documentation / "help.html", "<html></html>");
  EXPECT_EQ(HelpAddress(program), FileUrl(documentation / "help.html"));
  EXPECT_EQ(HelpAddress(root / "bin"), FileUrl(documentation / "help.html"));
  WriteBytes(program / "help.html", "<html></html>");
  // Once a page exists beside the program, it is chosen over the documentation copy.
  EXPECT_EQ(HelpAddress(program), FileUrl(program / "help.html"));
}

TEST(FileUrl, EncodesEveryByteAnAddressCannotHoldAsItIs) {
  EXPECT_EQ(FileUrl("/usr/share/doc/kelvadrin/help.html"),
            "file:///usr/share/doc/kelvadrin/help.html");
  // Space, '#', '?' and '%' become %XX, and the non-ASCII character is written as one %XX per
  // UTF-8 byte; '/' and '.' stay as they are.
  EXPECT_EQ(FileUrl("/home/a b/曲#?%.html"), "file:///home/a%20b/%E6%9B%B2%23%3F%25.html");
  // A drive-letter path gets a third slash before the drive, and the drive's colon is kept.
  EXPECT_EQ(FileUrl("C:/Program Files/Kelvadrin/help.html"),
            "file:///C:/Program%20Files/Kelvadrin/help.html");
}

}  // namespace
}  // namespace kel::dialog
