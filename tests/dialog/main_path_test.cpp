// /c as the program starts it: the dialog shown modally, the program ended when it closes, and
// every other start refused while it is open.
#include "app/program.h"
#include "dialog_fixture.h"

namespace kel::dialog {
namespace {

class SettingsStart : public DialogTest {
 protected:
  void Start(std::string_view argumentText) {
    startUp.reset();  // the last run's forms go before the runtime they live in
    runtime = std::make_unique<forms::Runtime>(os);
    startUp = std::make_unique<app::StartUp>(*runtime);
    app::StartProgram(*startUp, argumentText);
  }
};

TEST_F(SettingsStart, EveryFormOfSlashCOpensTheDialogAndTheProgramEndsWhenItCloses) {
  for (const char* argumentText : {"/c", "/C", "-c", "/c:1234", "/c 1234"}) {
    std::filesystem::remove(SettingsFile());
    os.Script([&] {
      ASSERT_TRUE(Window().Visible()) << argumentText;
      Press(Dialog().BackgroundOptionLabels(1), MouseButton::Left);
      Release();
      Click(*Dialog().SaveButton);
    });
    Start(argumentText);
    EXPECT_TRUE(runtime->Ended()) << argumentText;
    EXPECT_TRUE(runtime->EndCalled()) << argumentText;
    EXPECT_FALSE(Window().Visible()) << argumentText;
    EXPECT_EQ(SavedBytes(), SettingsBytes(" 1", " 0", " 75", " 0", " 0", "")) << argumentText;
  }
}

TEST_F(SettingsStart, TheHostsWindowIsNotTheDialogsOwner) {
  os.Script([&] { Window().RequestClose(); });
  Start("/c:4096");
  EXPECT_EQ(os.calls.Of<call::CreateWindow>().at(0).parent, 0u);
  EXPECT_EQ(os.calls.Of<call::BecomeChildOf>().size(), 0u);
}

TEST_F(SettingsStart, WhileTheDialogIsOpenEveryOtherStartEndsAtOnce) {
  os.Script([&] {
    for (const char* argumentText : {"/s", "/c", "/p 4096", ""}) {
      const std::size_t windows = os.Windows().size();
      app::RunHostArguments(os, argumentText);
      EXPECT_EQ(os.Windows().size(), windows) << argumentText;
      EXPECT_EQ(os.CursorCount(), 0) << argumentText;
    }
    EXPECT_TRUE(Window().Visible());
    Click(*Dialog().CancelButton);
  });
  Start("/c");
  EXPECT_TRUE(runtime->Ended());
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

}  // namespace
}  // namespace kel::dialog
