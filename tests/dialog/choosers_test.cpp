// The colour chooser fills the swatch; the file chooser sets the music file at once.
#include "dialog/settings_dialog_choosers.h"
#include "dialog_fixture.h"
#include "platform/codepage.h"

namespace kel::dialog {
namespace {

// The chooser's answer 0x102030 shows as 0x302010 on the swatch, with first and third bytes
// swapped. The stored BackColor keeps the 255 it loaded with.
TEST_F(DialogTest, TheColourChooserOffersTheSixteenSystemColoursAndFillsOnlyTheSwatch) {
  WriteSettings(SettingsBytes("0", "255", "75", "0", "0", ""));
  os.colourAnswers.push_back(0x102030);
  SettingsDialog& dialog = Open();
  Click(*dialog.ColourButton);
  const auto requests = os.calls.Of<call::ChooseColour>();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].owner, dialog.hWnd());
  std::vector<Pixel> systemColours;
  // The presets are the sixteen colours the platform reports for indexes 0 to 15.
  for (int index = 0; index < 16; ++index) systemColours.push_back(*os.SystemColour(index));
  EXPECT_EQ(requests[0].presets, systemColours);
  EXPECT_EQ(dialog.ColourSwatch.BackColor(), 0x302010);
  EXPECT_EQ(dialog.Settings().BackColor, 255);
  // The background option stays where it was.
  EXPECT_EQ(dialog.Settings().BackKind, settings::BackgroundKind::Desktop);
  EXPECT_EQ(dialog.BackgroundOptionMarks(0).GetPicture(), dialog.OptionMarks[1]);
}

// A cancelled chooser (no answer) still makes exactly one request, and the swatch keeps the loaded
// 255.
TEST_F(DialogTest, CancellingTheColourChooserChangesNothing) {
  WriteSettings(SettingsBytes("1", "255", "75", "0", "0", ""));
  os.colourAnswers.push_back(std::nullopt);
  SettingsDialog& dialog = Open();
  Click(*dialog.ColourButton);
  EXPECT_EQ(os.calls.Of<call::ChooseColour>().size(), 1u);
  EXPECT_EQ(dialog.ColourSwatch.BackColor(), 255);
}

// One request carries the owner window, the title, a description of the file kinds and the filter
// pattern.
TEST_F(DialogTest, TheFileChooserAsksForMusicFiles) {
  SettingsDialog& dialog = Open();
  Click(*dialog.MusicFileButton);
  EXPECT_EQ(os.calls.Of<call::ChooseOpenFile>(),
            (std::vector<call::ChooseOpenFile>{
                {dialog.hWnd(), "ﾌｧｲﾙを開く", "BGMﾌｧｲﾙ (MP3 WAV)", "*.MP3;*.WAV"}}));
}

// Taken: the chosen path is stored and shown. Unchanged: the loaded file stays and is shown.
// Notice: the loaded file stays, but the caption shows kNameNotKeptNotice.
enum class Outcome { Taken, Unchanged, Notice };

struct FileAnswer {
  const char* name;
  std::optional<std::string> chosen;
  Outcome outcome;
};

void PrintTo(const FileAnswer& each, std::ostream* out) {
  *out << each.name;
}

// Concatenates text the given number of times; zero or a negative count gives an empty string.
std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The chooser's buffer holds 254 bytes of code page 932 and the terminating zero; a path that
// does not fit, or that code page 932 cannot write, is refused with a notice.
const FileAnswer kFileAnswers[] = {
    {"Chosen", "/music/march.mp3", Outcome::Taken},
    {"JapaneseName", "/音楽/行進.WAV", Outcome::Taken},
    {"Cancelled", std::nullopt, Outcome::Unchanged},
    {"EmptyAnswer", "", Outcome::Unchanged},
    {"Fills254Bytes", "/" + Repeated("a", 253), Outcome::Taken},
    {"Needs255Bytes", "/" + Repeated("a", 254), Outcome::Notice},
    {"DoubleByteFills254", "/a" + Repeated("曲", 126), Outcome::Taken},
    {"DoubleBytePast254", "/" + Repeated("曲", 127), Outcome::Notice},
    {"LatinLetters", "/music/Björk Ørsted.mp3", Outcome::Notice},
    {"Hangul", "/음악/행진.mp3", Outcome::Notice},
    {"Emoji", "/music/\U0001F3B5.mp3", Outcome::Notice},
    {"NoCodePage932Form", "/music/☃.mp3", Outcome::Notice},
};

class FileAnswers : public DialogTest, public ::testing::WithParamInterface<FileAnswer> {};

// "/" plus 253 single bytes is 254 and fits, but 254 of them make 255. "/a" plus 126 double-byte
// characters is 2 + 252 = 254, and "/" plus 127 is 255.
TEST_P(FileAnswers, AFittingPathIsTakenAtOnceAndShownAndAnotherExplained) {
  // The loaded file must exist, so the dialog opens keeping it as the music file.
  const std::string loaded = (folder / "loaded.mp3").string();
  WriteBytes(settings::PathFromUtf8(loaded), "ID3");
  WriteSettings(SettingsBytes("0", "0", "75", "0", "0", loaded));
  os.fileAnswers.push_back(GetParam().chosen);
  SettingsDialog& dialog = Open();
  Click(*dialog.MusicFileButton);
  const Outcome outcome = GetParam().outcome;
  // The loaded path stays in both the Unchanged and the Notice cases.
  const std::string stored = outcome == Outcome::Taken ? *GetParam().chosen : loaded;
  EXPECT_EQ(dialog.Settings().BgmFile, stored);
  EXPECT_EQ(dialog.MusicFileName.Caption(),
            outcome == Outcome::Notice ? std::string(kNameNotKeptNotice) : stored);
  // The music option stays at 無し.
  EXPECT_EQ(dialog.Settings().BgmKind, settings::MusicKind::None);
  EXPECT_EQ(dialog.MusicOptionMarks(0).GetPicture(), dialog.OptionMarks[1]);
  // What is saved is the file the dialog keeps.
  Click(*dialog.SaveButton);
  EXPECT_EQ(SavedBytes(), SettingsBytes(" 0", " 0", " 75", " 0", " 0",
                                        platform::Utf8ToCp932(stored).value_or("?")));
}

// A cancel leaves the notice in place; only a later accepted choice replaces it.
TEST_F(DialogTest, TheNoticeStaysUntilTheNextChoice) {
  os.fileAnswers = {"/music/Björk.mp3", std::nullopt, "/music/march.mp3"};
  SettingsDialog& dialog = Open();
  Click(*dialog.MusicFileButton);
  Click(*dialog.MusicFileButton);  // cancelled
  EXPECT_EQ(dialog.MusicFileName.Caption(), kNameNotKeptNotice);
  Click(*dialog.MusicFileButton);
  EXPECT_EQ(dialog.MusicFileName.Caption(), "/music/march.mp3");
}

// Each case is named after its `name`, so names must be unique gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Answers, FileAnswers, ::testing::ValuesIn(kFileAnswers),
                         [](const auto& named) { return std::string(named.param.name); });

// The first and third bytes are swapped, so 0xFF0000 becomes 0x0000FF, while green and white are
// unchanged.
TEST(ColourValueOf, PutsRedInTheLowByte) {
  EXPECT_EQ(ColourValueOf(0xFF0000), 0x0000FF);
  EXPECT_EQ(ColourValueOf(0x00FF00), 0x00FF00);
  EXPECT_EQ(ColourValueOf(0x0000FF), 0xFF0000);
  EXPECT_EQ(ColourValueOf(0xFFFFFF), 0xFFFFFF);
}

}  // namespace
}  // namespace kel::dialog
