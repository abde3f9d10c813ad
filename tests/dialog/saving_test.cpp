// 設定 writes the six keys from their sources; ｷｬﾝｾﾙ and the close box write nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "dialog/settings_dialog_saving.h"
#include "dialog_fixture.h"
#include "platform/codepage.h"

namespace kel::dialog {
namespace {

// Pressing this key empties the text that the focus selected, so the text typed next stands alone.
constexpr int kDelete = 0x2E;

TEST_F(DialogTest, SavingTheDefaultsCreatesExactlyTheSixKeys) {
  SettingsDialog& dialog = Open();
  Click(*dialog.SaveButton);
  EXPECT_FALSE(dialog.Loaded());
  // The defaults are written as six keys with a leading space before each non-negative number and
  // nothing after the last '='.
  EXPECT_EQ(SavedBytes(), SettingsBytes(" 0", " 0", " 75", " 0", " 0", ""));
  // The same file spelled out byte by byte: CRLF after every line, the key names in code page 932,
  // and no space before '='.
  EXPECT_EQ(SavedBytes(),
            "[Section]\r\n"
            "\x94\x77\x8C\x69\x8B\xE6\x95\xAA= 0\r\n"
            "\x94\x77\x8C\x69\x90\x46= 0\r\n"
            "\x8D\x73\x90\x69\x8A\xD4\x8A\x75= 75\r\n"
            "BGM\x8B\xE6\x95\xAA= 0\r\n"
            "BGM\xD8\xCB\xDF\xB0\xC4= 0\r\n"
            "BGM\xCC\xA7\xB2\xD9=\r\n");
}

// typed is the text entered into the repeat box, and saved is the value the file should then hold,
// spaced as it is written.
struct RepeatCase {
  const char* typed;
  const char* saved;
};

void PrintTo(const RepeatCase& each, std::ostream* out) {
  *out << '"' << each.typed << '"';
}

class RepeatTexts : public DialogTest, public ::testing::WithParamInterface<RepeatCase> {};

// The file holds track 7; a number that does not fit 16 bits keeps it.
TEST_P(RepeatTexts, TheRepeatBoxsTextIsSavedAsATrackNumber) {
  // Track 7 is the loaded value that is saved again when a text does not fit 16 bits.
  WriteSettings(SettingsBytes(" 0", " 0", " 75", " 1", " 7", ""));
  SettingsDialog& dialog = Open();
  ASSERT_EQ(dialog.RepeatTrackBox.Text(), "7");
  ASSERT_EQ(dialog.RepeatTrackBox.SelLength(), 1u);  // the focus selected it: typing replaces it
  // Delete removes the selected "7", so after Type the box holds exactly the typed text.
  Window().Press(kDelete);
  Window().Type(GetParam().typed);
  ASSERT_EQ(dialog.RepeatTrackBox.Text(), GetParam().typed);
  Click(*dialog.SaveButton);
  EXPECT_EQ(SavedBytes(), SettingsBytes(" 0", " 0", " 75", " 1", GetParam().saved, ""));
}

// Worked cases: "2.5" rounds half to even to 2, "3.5" to 4 and "-2.5" to -2. "1e1" reads as 10.
// "12abc" and "0x10" are unreadable and save 0. "32768", "99999" and "-40000" fall outside 16
// bits, so the loaded 7 is kept.
INSTANTIATE_TEST_SUITE_P(Texts, RepeatTexts,
                         ::testing::Values(RepeatCase{"", " 0"}, RepeatCase{"abc", " 0"},
                                           RepeatCase{"12", " 12"}, RepeatCase{"2.5", " 2"},
                                           RepeatCase{"3.5", " 4"}, RepeatCase{"-3", "-3"},
                                           RepeatCase{"-2.5", "-2"}, RepeatCase{" 5 ", " 5"},
                                           RepeatCase{"1e1", " 10"}, RepeatCase{"12abc", " 0"},
                                           RepeatCase{"0x10", " 0"}, RepeatCase{"32767", " 32767"},
                                           RepeatCase{"-32768", "-32768"},
                                           RepeatCase{"32768", " 7"}, RepeatCase{"99999", " 7"},
                                           RepeatCase{"-40000", " 7"}));

TEST(RepeatFromText, RoundsHalvesToEvenAndKeepsTheLoadedValuePast16Bits) {
  // The even neighbour of 0.5 is 0, not 1.
  EXPECT_EQ(RepeatFromText("0.5", 9), 0);
  EXPECT_EQ(RepeatFromText("1.5", 9), 2);
  EXPECT_EQ(RepeatFromText("32767.4", 9), 32767);
  // 32767.5 rounds to 32768, which is past 16 bits, so the loaded 9 is returned instead.
  EXPECT_EQ(RepeatFromText("32767.5", 9), 9);
}

// What the dialog shows for a stored value it has no control for is what 設定 saves: the colour
// comes from the swatch, the interval from the bar, the kinds from the options shown.
TEST_F(DialogTest, ValuesTheControlsRefusedAreSavedAsTheControlsShowThem) {
  struct Case {
    const char* what;
    std::string stored;
    std::string saved;
    const char* intervalShown;
  };
  for (const Case& c : {
           // First case traced: background kind 2 shows the colour option and saves " 1". Colour
           // 16777216 is refused, so the swatch's window-background code is saved. Interval 40 is
           // below the bar, which keeps 50. Music kind 7 shows the first option and saves " 0".
           Case{"colour, interval and kinds out of range",
                SettingsBytes("2", "16777216", "40", "7", "0", ""),
                SettingsBytes(" 1", "-2147483643", " 50", " 0", " 0", ""), "50"},
           Case{"background kind 7", SettingsBytes("7", "255", "75", "0", "0", ""),
                SettingsBytes(" 1", " 255", " 75", " 0", " 0", ""), "75"},
           Case{"unreadable interval", SettingsBytes("0", "0", "abc", "1", "0", ""),
                SettingsBytes(" 0", " 0", " 50", " 1", " 0", ""), "50"},
           Case{"interval above the bar", SettingsBytes("0", "0", "151", "-1", "0", ""),
                SettingsBytes(" 0", " 0", " 50", " 0", " 0", ""), "50"},
       }) {
    WriteSettings(c.stored);
    // Open replaces the runtime and the start-up object on each pass, so each case loads its own
    // file.
    SettingsDialog& dialog = Open();
    EXPECT_EQ(dialog.IntervalValue.Caption(), c.intervalShown) << c.what;
    Click(*dialog.SaveButton);
    EXPECT_EQ(SavedBytes(), c.saved) << c.what;
  }
}

TEST_F(DialogTest, EveryChangeIsSavedFromItsSource) {
  const std::string music = (folder / "march.wav").string();
  // The answer 0x0080FF is saved as a colour value with red in the low byte: 0xFF8000, which is
  // 16744448.
  os.colourAnswers.push_back(0x0080FF);  // red 0, green 128, blue 255
  os.fileAnswers.push_back(music);
  SettingsDialog& dialog = Open();
  // A right-button press on the label still selects the colour background, as the saved " 1"
  // shows.
  Press(dialog.BackgroundOptionLabels(1), MouseButton::Right);
  Release();
  Press(dialog.MusicOptionMarks(2), MouseButton::Left);
  Release();
  Click(*dialog.ColourButton);
  Click(*dialog.MusicFileButton);
  // The bar's value is set inside Dispatch, the same way Open shows the dialog.
  runtime->Dispatch([&] { dialog.IntervalBar.SetValue(120); });
  Click(*dialog.SaveButton);
  EXPECT_EQ(SavedBytes(),
            SettingsBytes(" 1", " 16744448", " 120", " 2", " 0", *platform::Utf8ToCp932(music)));
}

// A save that fails says so in the dialog's language and keeps the dialog open, so the user does
// not believe the change is kept; the file stays as it was, and ｷｬﾝｾﾙ still closes.
TEST_F(DialogTest, ASaveThatFailsSaysSoAndKeepsTheDialogOpen) {
  namespace fs = std::filesystem;
  const std::string old = SettingsBytes(" 0", " 0", " 90", " 0", " 0", "");
  struct Case {
    const char* what;
    // plant builds the obstacle at the settings path before the dialog opens.
    std::function<void(const fs::path& file)> plant;
    bool onlyForUsers = false;  // the administrator writes anywhere
  };
  for (const Case& c : {
           Case{"a pipe", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
           Case{"a folder", [](const fs::path& file) { fs::create_directory(file); }},
           Case{"a link loop",
                [](const fs::path& file) { fs::create_symlink(file.filename(), file); }},
           Case{"a link to a device",
                [](const fs::path& file) { fs::create_symlink("/dev/full", file); }},
           Case{"a read-only file",
                [&](const fs::path& file) {
                  WriteBytes(file, old);
                  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
                }},
           Case{"a read-only folder",
                [&](const fs::path& file) {
                  WriteBytes(file, old);
                  // The file itself stays writable; only its folder loses write permission.
                  fs::permissions(file.parent_path(),
                                  fs::perms::owner_read | fs::perms::owner_exec);
                },
                true},
       }) {
    // The owner is root here, so the read-only folder would not stop the save, and that case is
    // skipped.
    if (c.onlyForUsers && geteuid() == 0) continue;
    std::error_code ignored;
    // Write permission is restored and any earlier obstacle removed first, since the previous case
    // may have left the folder read-only.
    fs::permissions(folder, fs::perms::owner_all, ignored);
    fs::remove_all(SettingsFile(), ignored);
    c.plant(SettingsFile());
    // symlink_status records a link as a link rather than as its target, so the path's type can be
    // compared after the failed save.
    const fs::file_type before = fs::symlink_status(SettingsFile()).type();
    SettingsDialog& dialog = Open();
    ::testing::internal::CaptureStderr();
    // stderr is captured around the click so the message that names the file can be checked.
    Click(*dialog.SaveButton);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(dialog.Loaded()) << c.what << ": the dialog closed";
    EXPECT_TRUE(dialog.SaveProblem.Visible()) << c.what;
    EXPECT_EQ(dialog.SaveProblem.Caption(), kSaveProblemText) << c.what;
    EXPECT_NE(said.find("cannot save the settings in " + SettingsFile().string()),
              std::string::npos)
        << c.what << ": " << said;
    EXPECT_EQ(fs::symlink_status(SettingsFile()).type(), before) << c.what;
    if (before == fs::file_type::regular) EXPECT_EQ(SavedBytes(), old) << c.what;
    // Only the settings path and, if it exists, the user folder may be in the folder, so a failed
    // save leaves no other file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
              fs::exists(folder / "user") ? 2 : 1)
        << c.what << ": something was left beside the file";
    // After a failed save, Cancel still closes the dialog.
    Click(*dialog.CancelButton);
    EXPECT_FALSE(dialog.Loaded()) << c.what;
  }
  std::error_code ignored;
  // The folder is left writable after the last case.
  fs::permissions(folder, fs::perms::owner_all, ignored);
}

TEST_F(DialogTest, ASaveThatWorksAfterAFailedOneClosesTheDialog) {
  // A folder standing where the file should be makes the first save fail.
  std::filesystem::create_directory(SettingsFile());
  SettingsDialog& dialog = Open();
  ::testing::internal::CaptureStderr();
  Click(*dialog.SaveButton);
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(dialog.Loaded());
  // The user puts the folder right and saves again.
  std::filesystem::remove(SettingsFile());
  // The same open dialog saves again. This time the save succeeds and the dialog closes.
  Click(*dialog.SaveButton);
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_EQ(SavedBytes(), SettingsBytes(" 0", " 0", " 75", " 0", " 0", ""));
}

enum class Leaving { Cancel, CloseBox };

class LeavingWithoutSaving : public DialogTest, public ::testing::WithParamInterface<Leaving> {
 protected:
  // The dialog is left either through Cancel or through the close box, chosen by the test
  // parameter.
  void Leave() {
    if (GetParam() == Leaving::Cancel) {
      Click(*Dialog().CancelButton);
    } else {
      Window().RequestClose();
    }
    EXPECT_FALSE(Dialog().Loaded());
  }
  // Changes every setting the dialog can change.
  void ChangeEverything() {
    SettingsDialog& dialog = Dialog();
    // Each change uses Press and Release, so the press and the release of the mouse button arrive
    // as separate events.
    Press(dialog.BackgroundOptionMarks(1), MouseButton::Left);
    Release();
    Press(dialog.MusicOptionLabels(1), MouseButton::Left);
    Release();
    // Type goes to the repeat box, which holds the focus from opening.
    Window().Type("5");
    Click(*dialog.ColourButton);
    Click(*dialog.MusicFileButton);
    runtime->Dispatch([&] { dialog.IntervalBar.SetValue(99); });
  }
};

// The file is written in a form the dialog does not produce, so any rewrite at all would change
// its bytes.
TEST_P(LeavingWithoutSaving, LeavesTheFileByteForByte) {
  // Not in the form the dialog writes: comments, another section, LF line ends, odd blanks.
  const std::string bytes = "; kept by hand\n[Other]\nk=v\n[Section]\n" +
                            settings::fixtures::kBackKind932 + " = 0\n" +
                            settings::fixtures::kMarchInterval932 + "=80\n";
  WriteSettings(bytes);
  os.colourAnswers.push_back(0xFF0000);
  os.fileAnswers.push_back("/music/chosen.mp3");
  Open();
  ChangeEverything();
  // The chosen music file has reached the dialog's settings, so leaving discards a real change.
  EXPECT_EQ(Dialog().Settings().BgmFile, "/music/chosen.mp3");
  Leave();
  EXPECT_EQ(SavedBytes(), bytes);
}

TEST_P(LeavingWithoutSaving, CreatesNoFile) {
  Open();
  ChangeEverything();
  Leave();
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
  // Neither the program folder nor the user folder gets a settings file.
  EXPECT_FALSE(std::filesystem::exists(folder / "user" / "Kelvadrin.ini"));
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingWithoutSaving,
                         ::testing::Values(Leaving::Cancel, Leaving::CloseBox));

}  // namespace
}  // namespace kel::dialog
