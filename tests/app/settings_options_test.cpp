/*
 * Tests the settings options: ParseOurArguments reads them from the argument text, and
 * ApplySettingsOptions writes them over a run's settings. Each accepted case starts from the same
 * saved settings and expects only the options' own fields to change. Refused cases expect
 * Kind::Bad and a message naming what the option takes. The last test shows that a music file
 * whose name has a blank survives quoting. It also shows that the options are taken out of the
 * text left for the host.
 */
#include "app/settings_options.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/our_arguments.h"
#include "tests/test_folder.h"

namespace kel::app::settings_options_test {
namespace {

using Kind = OurArguments::Kind;

// The saved settings a run starts from: a colour, spacing 100, the audio CD's track 3.
settings::Settings Saved() {
  // Each field differs from what the table's options write, so every single change shows in the
  // comparison.
  settings::Settings saved;
  saved.BackKind = settings::BackgroundKind::Colour;
  saved.BackColor = 0x123456;
  saved.MarchInterval = 100;
  saved.BgmKind = settings::MusicKind::AudioCd;
  saved.BgmRepeat = 3;
  return saved;
}

// Starting each run from Saved means a case's expected value is Saved plus only its own changes.
settings::Settings RunWith(const SettingsOptions& options) {
  settings::Settings run = Saved();
  ApplySettingsOptions(options, run);
  return run;
}

// Where a run takes them: before the mode, after the module's words, among --record's options.
// Each stands in for its own setting only.
TEST(SettingsOptions, StandInForTheirSettingAloneWhereverARunTakesThem) {
  // kind is the kind of run the text parses to: None for a host mode such as /s, Module after
  // -root or -window-id, and Record after --record.
  struct Case {
    const char* text;
    Kind kind;
    settings::Settings expected;
  };
  // Builds a case's expected settings by applying one change to a fresh copy of Saved.
  auto saved = [](auto change) {
    settings::Settings s = Saved();
    change(s);
    return s;
  };
  for (const Case& c : {
           // With no settings options, the run keeps the saved settings unchanged.
           Case{"/s", Kind::None, Saved()},
           Case{"--background desktop /s", Kind::None,
                saved([](auto& s) { s.BackKind = settings::BackgroundKind::Desktop; })},
           Case{"--background colour", Kind::None,
                saved([](auto& s) { s.BackKind = settings::BackgroundKind::Colour; })},
           // Written red first, kept red in the low byte.
           Case{"--colour 1E3C78 /s", Kind::None, saved([](auto& s) { s.BackColor = 0x783C1E; })},
           Case{"--colour #ff0000 /S", Kind::None, saved([](auto& s) { s.BackColor = 0x0000FF; })},
           Case{"-root --spacing 50", Kind::Module, saved([](auto& s) { s.MarchInterval = 50; })},
           Case{"--verbose -root --spacing 150 --track 0", Kind::Module, saved([](auto& s) {
                  // One text may change several settings; --verbose is no settings option and
                  // leaves everything alone.
                  s.MarchInterval = 150;
                  s.BgmRepeat = 0;
                })},
           Case{"-window-id 0x1e00007 --music none", Kind::Module,
                saved([](auto& s) { s.BgmKind = settings::MusicKind::None; })},
           Case{"--track 99 --backend x11 /s", Kind::None,
                saved([](auto& s) { s.BgmRepeat = 99; })},
           // No file to play: the file as music source falls back to none, as a saved one does.
           Case{"--music file", Kind::None,
                saved([](auto& s) { s.BgmKind = settings::MusicKind::None; })},
           Case{"--music-file /no/such.mp3 /s", Kind::None, Saved()},
           Case{"--record out --steps 1 --background desktop --colour 00ff00", Kind::Record,
                saved([](auto& s) {
                  // Settings options after --record still apply; 00ff00 keeps green in the middle
                  // byte, so the value is unchanged by the byte swap.
                  s.BackKind = settings::BackgroundKind::Desktop;
                  s.BackColor = 0x00FF00;
                })},
           Case{"--spacing 60 --record out --spacing 70", Kind::Record,
                saved([](auto& s) { s.MarchInterval = 70; })},
       }) {
    // A parse that is not the expected kind stops the case and prints the problem.
    const OurArguments parsed = ParseOurArguments(c.text);
    ASSERT_EQ(parsed.kind, c.kind) << c.text << ": " << parsed.problem;
    // A record run keeps its options in record.settings, so the last case checks only those, and
    // there spacing is 70.
    const SettingsOptions& options =
        parsed.kind == Kind::Record ? parsed.record.settings : parsed.settings;
    EXPECT_EQ(RunWith(options), c.expected) << c.text;
  }
}

// A value the settings dialog could not have chosen is refused, saying what the option takes;
// so is a settings option where nothing marches.
TEST(SettingsOptions, ABadValueOrPlaceIsNamed) {
  // problem is the exact message expected for a text that must parse as Kind::Bad.
  struct Case {
    const char* text;
    const char* problem;
  };
  // The message given when settings options come with /c or /p, where nothing marches.
  const char* notHere = "the settings options go with a run: /s, -root, -window-id or --record";
  for (const Case& c : {
           // A value missing after its option is refused with the same message as a wrong value.
           Case{"--background blue /s", "--background needs desktop or colour"},
           Case{"--background", "--background needs desktop or colour"},
           Case{"--colour red",
                "--colour needs a colour as RRGGBB, six hexadecimal digits (# "
                "before them or not)"},
           Case{"--colour #12345",
                "--colour needs a colour as RRGGBB, six hexadecimal digits (# "
                "before them or not)"},
           Case{"--colour 0x1234",
                "--colour needs a colour as RRGGBB, six hexadecimal digits (# "
                "before them or not)"},
           Case{"--spacing 49", "--spacing needs a whole number from 50 to 150"},
           Case{"--spacing 151", "--spacing needs a whole number from 50 to 150"},
           Case{"-root --spacing 7.5", "--spacing needs a whole number from 50 to 150"},
           Case{"--music loud", "--music needs none, cd or file"},
           Case{"--music-file \"\" /s", "--music-file needs a file's name"},
           Case{"--track -1", "--track needs a whole number from 0 to 99"},
           Case{"--record out --track 100", "--track needs a whole number from 0 to 99"},
           Case{"-root --spacing", "--spacing needs a whole number from 50 to 150"},
           Case{"-root --spacnig 60", "unknown option \"--spacnig\""},
           Case{"--spacing 60 /c", notHere},
           Case{"--music none /p 1234", notHere},
       }) {
    // Every case must parse as Bad and give its message exactly.
    const OurArguments parsed = ParseOurArguments(c.text);
    EXPECT_EQ(parsed.kind, Kind::Bad) << c.text;
    EXPECT_EQ(parsed.problem, c.problem) << c.text;
  }
}

TEST(SettingsOptions, AMusicFileWithBlanksIsPlayedWhenItCanBeOpened) {
  // The folder gives the song a real path to write to.
  kel::testing::TestFolder folder;
  const std::filesystem::path song = folder.Path() / "my song.wav";
  // Writing the file makes it exist, so it can be opened; a music file that does not exist leaves
  // the saved settings as they were.
  std::ofstream(song) << "RIFF";
  const OurArguments parsed =
      ParseOurArguments("--music file --music-file " + QuoteArgument(song.string()) + " /s");
  ASSERT_EQ(parsed.kind, Kind::None) << parsed.problem;
  const settings::Settings run = RunWith(parsed.settings);
  EXPECT_EQ(run.BgmKind, settings::MusicKind::MusicFile);
  EXPECT_EQ(run.BgmFile, song.string());
  // hostText is the text with our options taken out: only "/s" is left, and it parses again as a
  // plain host run.
  EXPECT_EQ(ParseOurArguments(parsed.hostText).kind, Kind::None);
  EXPECT_EQ(parsed.hostText, "/s");
}

}  // namespace
}  // namespace kel::app::settings_options_test
