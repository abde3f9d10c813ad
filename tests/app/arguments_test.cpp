/*
 * Tests how argument text is read. ParseOurArguments gives the kind of request, the wording of a
 * refusal, and the run options taken off the front of the text. QuoteArgument and the parser must
 * round-trip any word. ReadRunRequest turns the host's text into a run mode and a preview window
 * id. Each table test prints the failing text beside the failed expectation.
 */
#include "app/our_arguments.h"

#include <gtest/gtest.h>

#include "app/run_mode.h"
#include "classic_rules/failure.h"

namespace kel::app {
namespace {

using Kind = OurArguments::Kind;

TEST(OurArguments, AreRecognisedBeforeTheModeLetter) {
  struct Case {
    const char* text;
    Kind kind;
  };
  // The size limit at work: 16384x8192 is 134,217,728 pixels, exactly 128 megapixels, and is
  // accepted. 16384x16384 is double that and is refused. 16385x1 breaks the side limit, and
  // 12000x12000 is 144,000,000, over the total.
  for (const Case& c :
       {Case{"/s", Kind::None}, Case{"", Kind::None}, Case{"/p 12", Kind::None},
        Case{"--help", Kind::Help}, Case{"--version", Kind::Version}, Case{"-root", Kind::Module},
        Case{"-window-id 0x1e00007", Kind::Module}, Case{"-window-id", Kind::Bad},
        Case{"-window-id 0", Kind::Bad}, Case{"--record", Kind::Bad},
        Case{"--record out --steps x", Kind::Bad}, Case{"--record out --size 10", Kind::Bad},
        Case{"--record out --bogus 1", Kind::Bad},
        // No screen is larger than 16384 on a side or 128 megapixels in all.
        Case{"--record out --size 16384x8192", Kind::Record},
        Case{"--record out --size 16384x16384", Kind::Bad},
        Case{"--record out --size 16385x1", Kind::Bad},
        Case{"--record out --size 12000x12000", Kind::Bad}}) {
    EXPECT_EQ(ParseOurArguments(c.text).kind, c.kind) << c.text;
  }
}

// Each refusal names the mistake; the host's own modes are not ours to refuse.
TEST(OurArguments, AMistakeIsNamed) {
  struct Case {
    const char* text;
    const char* problem;  // empty: accepted
  };
  // "--Help" shows that option names match case by case. Rows with an empty problem are accepted.
  // That includes "--hlep" after "/s", since only the text before the host's mode is read as ours.
  for (const Case& c : {
           Case{"--hlep", "unknown option \"--hlep\""},
           Case{"--Help", "unknown option \"--Help\""},
           Case{"--", "unknown option \"--\""},
           Case{"--record out --bogus 1", "unknown option \"--bogus\""},
           Case{"--record out --steps many", "--steps needs a whole number from 0 to 100000"},
           Case{"--backend", "--backend needs a port's name"},
           Case{"-window-id 0xzz", "-window-id needs a window id"},
           Case{"--root", ""},
           Case{"--window-id 0x1e00007", ""},
           Case{"/x", ""},
           Case{"-x", ""},
           Case{"/s --hlep", ""},
       }) {
    EXPECT_EQ(ParseOurArguments(c.text).problem, c.problem) << c.text;
  }
}

// A path holding blanks comes through the argument text as one word when it is quoted.
TEST(OurArguments, QuotedWordsKeepTheirBlanks) {
  // Inside quotes, two quote marks stand for one, and backslashes are kept as written.
  const OurArguments parsed = ParseOurArguments(
      "--record \"/tmp/my frames\" --desktop \"C:\\My Pictures\\say \"\"hi\"\".png\"");
  ASSERT_EQ(parsed.kind, Kind::Record) << parsed.problem;
  EXPECT_EQ(parsed.record.folder, "/tmp/my frames");
  EXPECT_EQ(parsed.record.desktop, "C:\\My Pictures\\say \"hi\".png");

  // What the Linux program joins reads back as the words it was given.
  for (const char* word : {"plain", "with blank", "tab\there", "a\"quote", "\"", "end\\"}) {
    // The lone quote mark and the trailing backslash are the words a quoting scheme most easily
    // gets wrong.
    const OurArguments back =
        ParseOurArguments("--record " + QuoteArgument(word) + " --desktop " + QuoteArgument(word));
    ASSERT_EQ(back.kind, Kind::Record) << word;
    EXPECT_EQ(back.record.folder, word);
    EXPECT_EQ(back.record.desktop, word);
  }
}

TEST(OurArguments, RecordTakesItsOptions) {
  const OurArguments parsed =
      ParseOurArguments("--record out --steps 7 --size 640x480 --seed 3 --desktop d.png");
  ASSERT_EQ(parsed.kind, Kind::Record);
  EXPECT_EQ(parsed.record.folder, "out");
  EXPECT_EQ(parsed.record.steps, 7);
  EXPECT_EQ(parsed.record.size, (platform::PixelSize{640, 480}));
  EXPECT_EQ(parsed.record.seed, 3.0);
  EXPECT_EQ(parsed.record.desktop, "d.png");
  // The window id is read in hex after "0x" and in decimal otherwise: 0x1e00007 is 31457287, so
  // both lines expect the same id.
  EXPECT_EQ(ParseOurArguments("-window-id 0x1e00007").moduleWindow, 0x1e00007u);
  EXPECT_EQ(ParseOurArguments("-window-id 31457287").moduleWindow, 31457287u);
}

TEST(OurArguments, RunOptionsComeOffTheFrontAndLeaveTheHostsText) {
  struct Case {
    const char* text;
    const char* backend;
    bool verbose;
    const char* hostText;
    Kind kind;
  };
  // "--backend" and "--verbose" are taken only before the mode word, in either order. "--backend
  // /s" is refused rather than taking "/s" as the port's name. "--help" keeps the rest of the
  // text, so its hostText still holds "--verbose".
  for (const Case& c : {
           Case{"/s", "", false, "/s", Kind::None},
           Case{"--backend wayland /s", "wayland", false, "/s", Kind::None},
           Case{"--verbose --backend x11", "x11", true, "", Kind::None},
           Case{"--backend x11 --verbose /c:1234", "x11", true, "/c:1234", Kind::None},
           Case{"--verbose -root", "", true, "-root", Kind::Module},
           Case{"--help --verbose", "", true, "--help --verbose", Kind::Help},
           Case{"--backend", "", false, "", Kind::Bad},
           Case{"--backend /s", "", false, "", Kind::Bad},
           // Only the front is ours: the host's text keeps whatever follows the mode.
           Case{"/s --verbose", "", false, "/s --verbose", Kind::None},
       }) {
    const OurArguments parsed = ParseOurArguments(c.text);
    EXPECT_EQ(parsed.kind, c.kind) << c.text;
    // A refused text has no options or host text worth checking.
    if (parsed.kind == Kind::Bad) continue;
    EXPECT_EQ(parsed.backend, c.backend) << c.text;
    EXPECT_EQ(parsed.verbose, c.verbose) << c.text;
    EXPECT_EQ(parsed.hostText, c.hostText) << c.text;
  }
}

// What the host's text asks for, decided before any window is looked up or made.
TEST(RunRequest, TheLetterChoosesTheModeAndThePreviewReadsItsWindow) {
  struct Case {
    const char* text;
    RunMode mode;
    std::uint32_t previewHost;
  };
  // Only a slash and a known letter choose a mode, so "s" alone ends at once. The preview id skips
  // blanks and stops at the first character that is not a digit: "12 34x" gives 1234 and "0x1e0g"
  // gives 0x1e0. "-1" comes back as 0xFFFFFFFF. A dialog's number is never read as a preview id.
  for (const Case& c :
       {Case{"/s", RunMode::Display, 0}, Case{"", RunMode::Display, 0},
        Case{"/C:1234", RunMode::Dialog, 0}, Case{"/x", RunMode::EndAtOnce, 0},
        Case{"s", RunMode::EndAtOnce, 0}, Case{"/p 1234", RunMode::Preview, 1234},
        Case{"/P:12 34x", RunMode::Preview, 1234}, Case{"/p", RunMode::Preview, 0},
        Case{"/p -1", RunMode::Preview, 0xFFFFFFFFu},
        // Hex, as xwininfo and the hosts print ids.
        Case{"/p 0x1e00007", RunMode::Preview, 0x1e00007},
        Case{"/P:0X1E00007", RunMode::Preview, 0x1e00007},
        Case{"/p  0xffffffff", RunMode::Preview, 0xFFFFFFFFu},
        Case{"/p 0x1e0g", RunMode::Preview, 0x1e0}, Case{"/p 0x", RunMode::Preview, 0},
        Case{"/p junk", RunMode::Preview, 0}, Case{"/c:0x1e00007", RunMode::Dialog, 0}}) {
    const RunRequest request = ReadRunRequest(c.text);
    EXPECT_EQ(request.mode, c.mode) << c.text;
    EXPECT_EQ(request.previewHost, c.previewHost) << c.text;
  }
  // Too large for a window: the start fails, which ends the program.
  EXPECT_THROW(ReadRunRequest("/p 99999999999"), classic_rules::Failure);
  EXPECT_THROW(ReadRunRequest("/p 0x100000000"), classic_rules::Failure);
}

}  // namespace
}  // namespace kel::app
