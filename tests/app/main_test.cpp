/*
 * Tests how a start with a given argument text ends up, through the AppTest fixture. Each test
 * calls Start with an argument text, then checks what the fake OS recorded: windows shown, calls
 * made, the cursor count and whether the runtime ended. MainOutcomes runs one table row per
 * argument text. The other tests first add foreign windows or a claimed dialog, to show which
 * conditions refuse a start. Loops that start more than once clear os.calls first, so Called sees
 * only the latest start's calls.
 */
#include "app_fixture.h"

namespace kel::app {
namespace {

// The letter is the second character upper-cased, so "-p 12" gives "P"; a text shorter than two
// characters gives an empty letter.
TEST(ModeLetter, IsTheSecondCharacterUpperCased) {
  EXPECT_EQ(ModeLetter("/s"), "S");
  EXPECT_EQ(ModeLetter("-p 12"), "P");
  EXPECT_EQ(ModeLetter("/"), "");
  EXPECT_EQ(ModeLetter(""), "");
}

// One table row; dialog defaults to false, so only the /c rows name it.
struct Outcome {
  const char* argumentText;
  bool display;         // the full-screen display opened
  bool settingsRead;    // the settings file was looked for
  bool dialog = false;  // the settings dialog opened (and the program ended when it closed)
};

// Lets gtest name a failing row by its argument text.
void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << '"' << outcome.argumentText << '"';
}

class MainOutcomes : public AppTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(MainOutcomes, EachArgumentOpensItsWindowOrEndsTheProgram) {
  const Outcome& outcome = GetParam();
  Start(outcome.argumentText);
  EXPECT_EQ(Shown("Form1"), outcome.display);
  EXPECT_EQ(os.WindowTitled("<Kelvadrin>") != nullptr, outcome.dialog);
  // The runtime has ended exactly when no display opened, so a dialog row must have ended too once
  // its dialog closed.
  EXPECT_EQ(runtime->Ended(), !outcome.display);
  EXPECT_EQ(Called(call::ProgramFolder{}), outcome.settingsRead);
  // The pointer is hidden on the display path only.
  EXPECT_EQ(os.CursorCount(), outcome.display ? -1 : 0);
  EXPECT_EQ(startUp->CursorCount, outcome.display ? -1 : 0);
  EXPECT_FALSE(Shown("Preview Window"));
}

// Every row reads the settings. "/s", "/S", "-s" and an empty text open the display. "/c" opens
// the dialog whether a number follows after a colon or after a blank. Unknown letters, a lone "/"
// and an "s" with no prefix just end the program.
INSTANTIATE_TEST_SUITE_P(ArgumentTexts, MainOutcomes,
                         ::testing::Values(Outcome{"/s", true, true}, Outcome{"/S", true, true},
                                           Outcome{"-s", true, true}, Outcome{"", true, true},
                                           Outcome{"/c", false, true, true},
                                           Outcome{"/C", false, true, true},
                                           Outcome{"/c:1234", false, true, true},
                                           Outcome{"/c 1234", false, true, true},
                                           Outcome{"/a", false, true}, Outcome{"/x", false, true},
                                           Outcome{"/", false, true}, Outcome{"s", false, true}));

// Either title refuses the start before the settings are read or any window opens. Both FindWindow
// calls are expected whichever title is present. The foreign window is removed each round, so each
// title is tested on its own.
TEST_F(AppTest, AnOpenSettingsDialogOrMainWindowRefusesEveryStart) {
  for (const char* title : {"<Kelvadrin>", "Vostrel_Main"}) {
    for (const char* argumentText : {"/s", "/c", "/p 4096", ""}) {
      os.calls.Clear();
      const auto window = os.AddForeignWindow(title, {0, 0, 400, 300});
      Start(argumentText);
      EXPECT_TRUE(runtime->Ended()) << title << " " << argumentText;
      EXPECT_TRUE(Called(call::FindWindow{"Vostrel_Main"}));
      EXPECT_TRUE(Called(call::FindWindow{"<Kelvadrin>"}));
      EXPECT_FALSE(Called(call::ProgramFolder{}));
      EXPECT_TRUE(os.Windows().empty());
      EXPECT_EQ(os.CursorCount(), 0);
      os.RemoveForeignWindow(window);
    }
  }
}

// A dialog started a moment before has claimed the dialog but shows no window yet.
TEST_F(AppTest, ADialogStillStartingRefusesEveryStart) {
  // No window is added, so only the claim held elsewhere refuses these starts.
  os.dialogClaimedElsewhere = true;
  for (const char* argumentText : {"/s", "/c", "/p 4096", ""}) {
    Start(argumentText);
    EXPECT_TRUE(runtime->Ended()) << argumentText;
    EXPECT_FALSE(Called(call::ProgramFolder{})) << argumentText;
    EXPECT_TRUE(os.Windows().empty()) << argumentText;
    EXPECT_EQ(os.CursorCount(), 0) << argumentText;
  }
}

// Only a dialog takes the claim; every other start only looks, so it never stops a dialog.
TEST_F(AppTest, ADialogTakesTheClaimAndOtherStartsOnlyLook) {
  // Only "/c" takes the claim, and only then does the fake OS hold it afterwards; "/s" and "/p"
  // only look.
  for (const char* argumentText : {"/s", "/p 4096", "/c"}) {
    os.calls.Clear();
    Start(argumentText);
    const bool dialog = argumentText == std::string_view("/c");
    EXPECT_TRUE(Called(call::ClaimSettingsDialog{dialog ? platform::DialogClaim::Take
                                                        : platform::DialogClaim::Look}))
        << argumentText;
    EXPECT_EQ(os.HoldsDialogClaim(), dialog) << argumentText;
  }
}

TEST_F(AppTest, ARunningDisplayDoesNotStopANewStart) {
  // A window carrying the display's own title is not one of the titles that refuse a start.
  os.AddForeignWindow("Form1", {0, 0, 1024, 768});
  Start("/s");
  EXPECT_FALSE(runtime->Ended());
  EXPECT_TRUE(Shown("Form1"));
}

}  // namespace
}  // namespace kel::app
