// The colour chooser fills the swatch; the file chooser sets the music file at once.
#include "dialog/settings_dialog_choosers.h"
#include "dialog_fixture.h"

namespace kel::dialog {
namespace {

TEST_F(DialogTest, TheColourChooserOffersTheSixteenSystemColoursAndFillsOnlyTheSwatch) {
  WriteSettings(SettingsBytes("0", "255", "75", "0", "0", ""));
  os.colourAnswers.push_back(0x102030);
  SettingsDialog& dialog = Open();
  Click(*dialog.ColourButton);
  const auto requests = os.calls.Of<call::ChooseColour>();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].owner, dialog.hWnd());
  std::vector<Pixel> systemColours;
  for (int index = 0; index < 16; ++index) systemColours.push_back(*os.SystemColour(index));
  EXPECT_EQ(requests[0].presets, systemColours);
  EXPECT_EQ(dialog.ColourSwatch.BackColor(), 0x302010);
  EXPECT_EQ(dialog.Settings().BackColor, 255);
  // The background option stays where it was.
  EXPECT_EQ(dialog.Settings().BackKind, 0);
  EXPECT_EQ(dialog.BackgroundOptionMarks(0).GetPicture(), dialog.OptionMarks[1]);
}

TEST_F(DialogTest, CancellingTheColourChooserChangesNothing) {
  WriteSettings(SettingsBytes("1", "255", "75", "0", "0", ""));
  os.colourAnswers.push_back(std::nullopt);
  SettingsDialog& dialog = Open();
  Click(*dialog.ColourButton);
  EXPECT_EQ(os.calls.Of<call::ChooseColour>().size(), 1u);
  EXPECT_EQ(dialog.ColourSwatch.BackColor(), 255);
}

TEST_F(DialogTest, TheFileChooserAsksForMusicFiles) {
  SettingsDialog& dialog = Open();
  Click(*dialog.MusicFileButton);
  EXPECT_EQ(os.calls.Of<call::ChooseOpenFile>(),
            (std::vector<call::ChooseOpenFile>{
                {dialog.hWnd(), "ﾌｧｲﾙを開く", "BGMﾌｧｲﾙ (MP3 WAV)", "*.MP3;*.WAV"}}));
}

struct FileAnswer {
  const char* name;
  std::optional<std::string> chosen;
  bool taken;
};

void PrintTo(const FileAnswer& each, std::ostream* out) {
  *out << each.name;
}

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The chooser's buffer holds 254 bytes of code page 932 and the terminating zero.
const FileAnswer kFileAnswers[] = {
    {"Chosen", "/music/march.mp3", true},
    {"JapaneseName", "/音楽/行進.WAV", true},
    {"Cancelled", std::nullopt, false},
    {"EmptyAnswer", "", false},
    {"Fills254Bytes", "/" + Repeated("a", 253), true},
    {"Needs255Bytes", "/" + Repeated("a", 254), false},
    {"DoubleByteFills254", "/a" + Repeated("曲", 126), true},
    {"DoubleBytePast254", "/" + Repeated("曲", 127), false},
    {"NoCodePage932Form", "/music/☃.mp3", false},
};

class FileAnswers : public DialogTest, public ::testing::WithParamInterface<FileAnswer> {};

TEST_P(FileAnswers, AFittingPathIsTakenAtOnceAndShown) {
  const std::string loaded = (folder / "loaded.mp3").string();
  WriteBytes(settings::PathFromUtf8(loaded), "ID3");
  WriteSettings(SettingsBytes("0", "0", "75", "0", "0", loaded));
  os.fileAnswers.push_back(GetParam().chosen);
  SettingsDialog& dialog = Open();
  Click(*dialog.MusicFileButton);
  const std::string expected = GetParam().taken ? *GetParam().chosen : loaded;
  EXPECT_EQ(dialog.Settings().BgmFile, expected);
  EXPECT_EQ(dialog.MusicFileName.Caption(), expected);
  // The music option stays at 無し.
  EXPECT_EQ(dialog.Settings().BgmKind, 0);
  EXPECT_EQ(dialog.MusicOptionMarks(0).GetPicture(), dialog.OptionMarks[1]);
}

INSTANTIATE_TEST_SUITE_P(Answers, FileAnswers, ::testing::ValuesIn(kFileAnswers),
                         [](const auto& named) { return std::string(named.param.name); });

TEST(ColourValueOf, PutsRedInTheLowByte) {
  EXPECT_EQ(ColourValueOf(0xFF0000), 0x0000FF);
  EXPECT_EQ(ColourValueOf(0x00FF00), 0x00FF00);
  EXPECT_EQ(ColourValueOf(0x0000FF), 0xFF0000);
  EXPECT_EQ(ColourValueOf(0xFFFFFF), 0xFFFFFF);
}

}  // namespace
}  // namespace kel::dialog
