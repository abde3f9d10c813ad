// The dialog as it opens: filled from the settings file, placed on the screen, laid out.
#include <string>

#include "dialog/settings_dialog_layout.h"
#include "dialog_fixture.h"
#include "forms/system_colours.h"
#include "platform/codepage.h"
#include "platform/damage.h"

namespace kel::dialog {
namespace {

// The marks of a group by index: 'S' selected, 'U' unselected, '-' blank.
std::string Marks(const ControlArray<forms::Image>& marks, const SettingsDialog& dialog) {
  std::string shown;
  // Each mark adds one character, in the order Elements() yields them. A picture other than the
  // two OptionMarks shows as '?', which no expected string holds, so a wrong image fails the
  // comparison.
  for (const auto& [index, mark] : marks.Elements()) {
    const forms::Picture& picture = mark->GetPicture();
    // The mark is compared with the dialog's own pictures: OptionMarks[1] counts as selected and
    // OptionMarks[0] as unselected.
    shown += !picture                           ? '-'
             : picture == dialog.OptionMarks[1] ? 'S'
             : picture == dialog.OptionMarks[0] ? 'U'
                                                : '?';
  }
  return shown;
}

// The five strings after name go through SettingsBytes as key values, with an empty music file.
// The fields after them are what the dialog shows: marks strings as Marks builds them, the swatch
// colour, the bar's value and the caption beside the bar.
struct LoadCase {
  const char* name;
  const char* backKind;
  const char* backColour;
  const char* interval;
  const char* bgmKind;
  const char* repeat;
  // What the dialog shows.
  const char* backMarks;
  const char* bgmMarks;
  const char* repeatText;
  std::int32_t swatch;
  int bar;
  const char* intervalLabel;
};

// gtest prints this name for a failing case instead of the struct's bytes.
void PrintTo(const LoadCase& each, std::ostream* out) {
  *out << each.name;
}

// A refused stored colour leaves the swatch at this code, so those cases expect it rather than the
// number in the file.
constexpr std::int32_t kWindowBackground = forms::system_colour::kWindow;  // -2147483643

// Traced for ColourBackground: background kind 1 selects option 1 ("US"), music kind 1 selects
// option 1 ("USU"), repeat 7 shows as the text "7", and colour 16711680 and interval 80 reach the
// swatch and the bar unchanged.
const LoadCase kLoadCases[] = {
    {"Defaults", "", "", "", "", "", "SU", "SUU", "", 0, 75, "75"},
    {"ColourBackground", "1", "16711680", "80", "1", "7", "US", "USU", "7", 16711680, 80, "80"},
    // Kinds without an option show the one the display takes them for.
    {"BackKindTwoShowsTheColour", "2", "255", "75", "0", "0", "US", "SUU", "", 255, 75, "75"},
    {"NegativeBackKindShowsTheColour", "-1", "0", "75", "0", "0", "US", "SUU", "", 0, 75, "75"},
    {"BgmKindSevenShowsNoMusic", "0", "0", "75", "7", "0", "SU", "SUU", "", 0, 75, "75"},
    {"NegativeBgmKindShowsNoMusic", "0", "0", "75", "-2", "0", "SU", "SUU", "", 0, 75, "75"},
    // An interval the bar cannot take shows the bar's value, which is what is saved.
    {"IntervalBelowTheBarKeepsFifty", "0", "0", "40", "0", "0", "SU", "SUU", "", 0, 50, "50"},
    {"IntervalAboveTheBarKeepsFifty", "0", "0", "151", "0", "0", "SU", "SUU", "", 0, 50, "50"},
    {"IntervalAtTheTop", "0", "0", "150", "0", "0", "SU", "SUU", "", 0, 150, "150"},
    {"IntervalAtTheBottom", "0", "0", "50", "0", "0", "SU", "SUU", "", 0, 50, "50"},
    {"UnreadableIntervalShowsFifty", "0", "0", "abc", "0", "0", "SU", "SUU", "", 0, 50, "50"},
    {"ColourTooLargeKeepsWindowBackground", "1", "16777216", "75", "0", "0", "US", "SUU", "",
     kWindowBackground, 75, "75"},
    {"NegativeColourKeepsWindowBackground", "1", "-5", "75", "0", "0", "US", "SUU", "",
     kWindowBackground, 75, "75"},
    {"SystemColourCodeIsShown", "1", "-2147483633", "75", "0", "0", "US", "SUU", "",
     forms::system_colour::kButtonFace, 75, "75"},
    {"NegativeTrack", "0", "0", "75", "1", "-3", "SU", "USU", "-3", 0, 75, "75"},
};

class FormLoad : public DialogTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(FormLoad, ShowsTheSettingsOrLeavesTheControlAsItWas) {
  const LoadCase& each = GetParam();
  // Defaults writes no file at all, so the dialog opens with no settings file present. Every other
  // case writes its keys.
  if (std::string(each.name) != "Defaults") {
    WriteSettings(SettingsBytes(each.backKind, each.backColour, each.interval, each.bgmKind,
                                each.repeat, ""));
  }
  SettingsDialog& dialog = Open();
  EXPECT_EQ(Marks(dialog.BackgroundOptionMarks, dialog), each.backMarks);
  EXPECT_EQ(Marks(dialog.MusicOptionMarks, dialog), each.bgmMarks);
  EXPECT_EQ(dialog.RepeatTrackBox.Text(), each.repeatText);
  EXPECT_EQ(dialog.ColourSwatch.BackColor(), each.swatch);
  // The bar and the caption beside it are both checked, so a caption that is not updated from the
  // bar shows up.
  EXPECT_EQ(dialog.IntervalBar.Value(), each.bar);
  EXPECT_EQ(dialog.IntervalValue.Caption(), each.intervalLabel);
  // No case stores a music file, so the name stays empty.
  EXPECT_EQ(dialog.MusicFileName.Caption(), "");
  // Loading shows; it changes no setting.
  EXPECT_EQ(dialog.Settings().BackColor, startUp->Settings.BackColor);
}

// Each instance is named after LoadCase::name, so every name must be unique and usable as a test
// name.
INSTANTIATE_TEST_SUITE_P(SettingsFiles, FormLoad, ::testing::ValuesIn(kLoadCases),
                         [](const auto& named) { return std::string(named.param.name); });

TEST_F(DialogTest, TheMusicFileIsShownAsStored) {
  // The path has a non-ASCII character and a space, so it must survive conversion to code page 932
  // for the file and back to UTF-8 for the caption.
  const std::string music = (folder / "曲 one.mp3").string();
  WriteBytes(settings::PathFromUtf8(music), "ID3");
  // Utf8ToCp932 returns a value that is dereferenced here. Music kind 2 should select the third
  // music mark.
  WriteSettings(SettingsBytes("0", "0", "75", "2", "0", *platform::Utf8ToCp932(music)));
  SettingsDialog& dialog = Open();
  EXPECT_EQ(dialog.MusicFileName.Caption(), music);
  EXPECT_EQ(Marks(dialog.MusicOptionMarks, dialog), "UUS");
}

// With no primary monitor set, the whole screen from (0, 0) is used as the monitor.
struct Placement {
  platform::PixelSize screen;
  std::optional<PixelRect> primary;  // the whole screen when none
  PixelPoint corner;
};

class DialogPlacement : public DialogTest, public ::testing::WithParamInterface<Placement> {};

// The outer size is 459 x 310: ClientPanel and the frame around it, placed on the primary
// monitor whatever else the screen holds.
TEST_P(DialogPlacement, CentredOnThePrimaryMonitorAThirdDown) {
  const Placement& p = GetParam();
  os.SetScreenSize(p.screen);
  if (p.primary) os.SetPrimaryMonitor({*p.primary, 1});
  SettingsDialog& dialog = Open();
  // Twips are 15 per pixel here: 459 x 15 = 6885 wide and 310 x 15 = 4650 high.
  EXPECT_EQ(dialog.WidthTwips(), 459 * 15);
  EXPECT_EQ(dialog.HeightTwips(), 310 * 15);
  // The window's placement is its 453 x 285 client area, put at the corner that is worked out for
  // the 459 x 310 outer size.
  EXPECT_EQ(Window().Placement(), (PixelRect{p.corner.x, p.corner.y, 453, 285}));
  const PixelRect monitor = p.primary.value_or(PixelRect{0, 0, p.screen.width, p.screen.height});
  EXPECT_EQ(DialogCorner(monitor, {459, 310}), p.corner);
  // The containment check runs only when the monitor can hold the whole dialog. For the 400 x 300
  // screen the corner goes negative.
  if (monitor.width >= 459 && monitor.height >= 310) {
    EXPECT_EQ(platform::Intersect(PixelRect{p.corner.x, p.corner.y, 459, 310}, monitor),
              (PixelRect{p.corner.x, p.corner.y, 459, 310}))
        << "the dialog crosses the primary monitor's edge";
  }
}

// The corner is half the spare width and a third of the spare height, truncated toward zero. For
// 1280 x 1024: (1280 - 459) / 2 = 410.5 gives 410, and (1024 - 310) / 3 = 238. For 400 x 300:
// -29.5 gives -29, and -3.33 gives -3. Any primary monitor's own corner is added.
INSTANTIATE_TEST_SUITE_P(
    Screens, DialogPlacement,
    ::testing::Values(Placement{{1280, 1024}, std::nullopt, {410, 238}},
                      Placement{{800, 600}, std::nullopt, {170, 96}},
                      // Smaller than the dialog: toward zero.
                      Placement{{400, 300}, std::nullopt, {-29, -3}},
                      // Two monitors side by side, the primary on the left or on the right.
                      Placement{{3200, 1200}, PixelRect{0, 0, 1920, 1200}, {730, 296}},
                      Placement{{3200, 1200}, PixelRect{1920, 176, 1280, 1024}, {2330, 414}},
                      // The other monitor above the primary.
                      Placement{{1920, 2104}, PixelRect{320, 1080, 1280, 1024}, {730, 1318}}));

// At scale 2 the outer size is 918 x 620. x = 1920 + (2560 - 918) / 2 = 2741 and y = (1440 - 620)
// / 3 = 273.33, truncated to 273. The client area doubles to 906 x 570.
TEST_F(DialogTest, OnADenseMonitorEverythingGrowsAndClicksLandWhereItIsDrawn) {
  os.SetPrimaryMonitor({{1920, 0, 2560, 1440}, 2});
  os.SetScreenSize({4480, 1440});
  SettingsDialog& dialog = Open();
  // The outer size doubled, 918 x 620, centred on the monitor a third down.
  EXPECT_EQ(Window().Placement(), (PixelRect{1920 + 821, 273, 906, 570}));
  EXPECT_EQ(dialog.Scale(), 2);
  // The controls keep the design's places; the window's pixels are twice as many.
  const auto clickAt = [&](const forms::Control& control) {
    const PixelPoint middle = MiddleInWindow(control);
    // Design pixel m covers window pixels 2m and 2m + 1. Clicking at 2m + 1 only hits the control
    // if the window maps its pixels back to design pixels.
    const PixelPoint at{middle.x * 2 + 1, middle.y * 2 + 1};
    os.MovePointer(OnScreen(at));
    Window().MouseDown(MouseButton::Left, 0, at.x, at.y);
    Window().MouseUp(MouseButton::Left, 0, at.x, at.y);
  };
  // The background side is clicked on its label and the music side on its mark, so both kinds of
  // target are tried at scale 2.
  clickAt(dialog.BackgroundOptionLabels(1));
  EXPECT_EQ(dialog.Settings().BackKind, settings::BackgroundKind::Colour);
  clickAt(dialog.MusicOptionMarks(2));
  EXPECT_EQ(dialog.Settings().BgmKind, settings::MusicKind::MusicFile);
  clickAt(*dialog.SaveButton);
  EXPECT_FALSE(dialog.Loaded());
  // Each non-negative number is saved with a leading space, and the empty music file as nothing
  // after '='.
  EXPECT_EQ(SavedBytes(), SettingsBytes(" 1", " 0", " 75", " 2", " 0", ""));
}

TEST_F(DialogTest, OpensTitledWithItsClientAreaFilledByPicC) {
  SettingsDialog& dialog = Open();
  EXPECT_EQ(Window().Spec().title, "<Kelvadrin>");
  EXPECT_EQ(Window().Spec().role, platform::WindowRole::Dialog);
  EXPECT_TRUE(Window().Visible());
  EXPECT_EQ(dialog.ScaleWidth(), 453);
  EXPECT_EQ(dialog.ScaleHeight(), 285);
  // ClientPanel covers the whole client area, starting at (0, 0).
  EXPECT_EQ(dialog.ClientPanel.Area(), (PixelRect{0, 0, 453, 285}));
  EXPECT_TRUE(os.TopLevelWindowExists("<Kelvadrin>"));
}

TEST_F(DialogTest, ControlsStandAtTheirPlacesInsidePicCsBorder) {
  SettingsDialog& dialog = Open();
  struct Expected {
    const forms::Control* control;
    PixelRect inForm;
  };
  // Inner controls are given as their panel's corner plus an offset. For example, (14 + 120, 14 +
  // 72) places MusicFileButton 120 right and 72 down from MusicPanel's corner at (14, 14).
  const Expected expected[] = {
      {&dialog.MusicPanel, {14, 14, 425, 117}},
      {&dialog.BackgroundPanel, {14, 138, 212, 100}},
      {&dialog.IntervalPanel, {234, 138, 205, 49}},
      {dialog.SaveButton.get(), {238, 238, 101, 25}},
      {dialog.CancelButton.get(), {342, 238, 97, 25}},
      {dialog.MusicFileButton.get(), {14 + 120, 14 + 72, 33, 21}},
      {dialog.ColourButton.get(), {14 + 120, 138 + 56, 33, 21}},
      {&dialog.RepeatTrackBox, {14 + 120, 14 + 32, 41, 20}},
      {&dialog.MusicOptionMarks(1), {14 + 36, 14 + 36, 13, 13}},
      {&dialog.MusicOptionMarks(0), {14 + 36, 14 + 56, 13, 13}},
      {&dialog.MusicOptionMarks(2), {14 + 36, 14 + 76, 13, 13}},
      {&dialog.MusicFileName, {14 + 160, 14 + 72, 249, 33}},
      {&dialog.BackgroundOptionMarks(0), {14 + 40, 138 + 36, 13, 13}},
      {&dialog.BackgroundOptionMarks(1), {14 + 40, 138 + 56, 13, 13}},
      {&dialog.ColourSwatch, {14 + 160, 138 + 56, 37, 33}},
      {&dialog.IntervalBar, {234 + 120, 138 + 8, 21, 29}},
      {&dialog.HeadingFrames(6), {14 + 12, 14 + 8, 101, 21}},
      {&dialog.Labels(0), {234 + 12, 138 + 12, 101, 13}},
  };
  for (const Expected& each : expected) {
    EXPECT_EQ(each.control->AreaInForm(), each.inForm) << each.control->Name();
  }
  // Labels that size themselves keep their corner.
  EXPECT_EQ(dialog.HelpLink.Left(), 14);
  EXPECT_EQ(dialog.HelpLink.Top(), 246);
  EXPECT_EQ(dialog.MusicOptionLabels(2).Caption(), "MP3、WAV");
  EXPECT_EQ(dialog.BackgroundOptionLabels(0).Caption(), "デスクトップ画面");
  EXPECT_EQ(dialog.Labels(2).Caption(), "曲目をリピート");
}

TEST_F(DialogTest, EveryTextInTheDialogFontOnlyTheLinkUnderlined) {
  SettingsDialog& dialog = Open();
  const platform::FontSpec dialogFont{"ＭＳ Ｐゴシック", 9.75, 400, false, false, 128};
  for (const forms::Label* label :
       {&dialog.Labels(0), &dialog.Labels(1), &dialog.Labels(2), &dialog.Labels(3),
        &dialog.Labels(9), &dialog.MusicOptionLabels(0), &dialog.BackgroundOptionLabels(1),
        &dialog.MusicFileName, &dialog.IntervalValue}) {
    EXPECT_EQ(label->Font(), dialogFont) << label->Name();
  }
  // The link's font is the dialog font with underline as the only change.
  platform::FontSpec underlined = dialogFont;
  underlined.underline = true;
  EXPECT_EQ(dialog.HelpLink.Font(), underlined);
  for (const controls::Command* button :
       {dialog.SaveButton.get(), dialog.CancelButton.get(), dialog.MusicFileButton.get(),
        dialog.ColourButton.get()}) {
    EXPECT_EQ(button->Font(), dialogFont) << button->Name();
  }
}

TEST_F(DialogTest, ButtonsComeFromTheirRecordsAndTrackThePointer) {
  SettingsDialog& dialog = Open();
  struct Expected {
    const controls::Command* button;
    const char* caption;
  };
  for (const Expected& each :
       {Expected{dialog.SaveButton.get(), "設定"}, Expected{dialog.CancelButton.get(), "ｷｬﾝｾﾙ"},
        Expected{dialog.MusicFileButton.get(), "..."},
        Expected{dialog.ColourButton.get(), "..."}}) {
    EXPECT_EQ(each.button->Caption(), each.caption);
    EXPECT_TRUE(each.button->EnabledFlag()) << each.caption;
    // Every button is checked with the same five expectations. Its caption is added to each
    // failure message to tell the buttons apart.
    EXPECT_EQ(each.button->FirstRun(), 1) << each.caption;
    EXPECT_TRUE(each.button->Poll().Enabled()) << each.caption;
    EXPECT_EQ(each.button->State(), controls::ButtonState::Normal) << each.caption;
  }
}

TEST_F(DialogTest, TheRepeatBoxHoldsTheFocusAndTheDialogBindsNoKeys) {
  SettingsDialog& dialog = Open();
  // Once shown, the repeat box is both the active control and first in tab order, so typing goes
  // to it.
  EXPECT_EQ(dialog.ActiveControl(), &dialog.RepeatTrackBox);
  EXPECT_EQ(dialog.TabOrder().front(), &dialog.RepeatTrackBox);
  constexpr int kEnter = 0x0D, kEscape = 0x1B;
  // Neither Escape nor Enter closes the dialog or saves. Because no file existed before, the
  // file's absence afterwards proves that nothing was written.
  Window().Press(kEscape);
  Window().Press(kEnter);
  EXPECT_TRUE(dialog.Loaded());
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

// One run of the list: no track (empty), then 1 to 30.
TEST_F(DialogTest, TheRepeatListOffersNoTrackThenOneToThirty) {
  SettingsDialog& dialog = Open();
  // ASSERT stops the test on a wrong count, so List(track) is never read past the end: one empty
  // entry plus thirty tracks.
  ASSERT_EQ(dialog.RepeatTrackBox.ListCount(), 31);
  EXPECT_EQ(dialog.RepeatTrackBox.List(0), "");
  for (int track = 1; track <= 30; ++track) {
    EXPECT_EQ(dialog.RepeatTrackBox.List(track), std::to_string(track));
  }
}

}  // namespace
}  // namespace kel::dialog
