// The display's music: what OnLoad starts, what the timers poll and what EndRun stops.
#include <stdexcept>

#include "tests/march/march_screen_fixture.h"

namespace kel::march {
namespace {

using platform::MciReply;
using Strings = std::vector<std::string>;

// Each test starts with one wave output device on the fake media. The helpers restart the display,
// script the device's answers and read back only the music-related platform calls, so expectations
// list nothing else.
class MarchScreenMusicTest : public MarchScreenTest {
 protected:
  MarchScreenMusicTest() { os.FakeMedia().waveDevices = 1; }

  // A fresh run with the pointer hidden, as the start-up code leaves it; the old form goes
  // before the runtime it lives in.
  MarchScreen& Start() {
    form.reset();
    runtime.reset();
    // cursorCount keeps what hiding the pointer returned. Clearing the record afterwards keeps
    // that hiding and the old run's calls out of what the test reads.
    cursorCount = os.ShowCursor(false);
    os.calls.Clear();
    return Load();
  }

  // The media calls among everything the platform saw, since the last look.
  Strings TakeMediaCalls() {
    namespace call = platform::headless::call;
    Strings media;
    for (const platform::headless::Call& each :
         os.calls.Only<call::Mci, call::PlayLoopingSound, call::StopSound, call::ReArmScreenSaver,
                       call::ShowCursor>()) {
      // Describe turns each record into text such as "mci play MP3Play" or "ShowCursor(1) -> 0",
      // so tests compare plain strings.
      media.push_back(platform::headless::Describe(each));
    }
    os.calls.Clear();
    return media;
  }

  // Answers like a device with `answers`; anything else succeeds with no answer.
  void Answer(std::map<std::string, MciReply> answers) {
    // The responder copies `answers` and reaches onCommand through this. onCommand can therefore
    // be set or replaced after Answer and still sees every command before the lookup. Keys are the
    // bare command, without the "mci " that Describe puts in front.
    os.FakeMedia().responder = [this, answers](std::string_view command) -> MciReply {
      if (onCommand) onCommand(command);
      const auto found = answers.find(std::string(command));
      return found == answers.end() ? MciReply{} : found->second;
    };
  }

  // The newest window of that title: the runs before this one left theirs behind.
  void PressAKey() {
    const auto& windows = os.Windows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
      // Searching from the back makes the newest matching window take the key.
      if ((*window)->Spec().title == "Form1") return (*window)->KeyDown(65, 0);
    }
    // Reached only when no window has that title; the test fails at this point.
    FAIL() << "no display window";
  }

  // Hook run for each command the device receives, before it answers. Tests use it to look at
  // timer state at that moment, or to throw as a failing device would.
  std::function<void(std::string_view)> onCommand;
};

// Each case gives the kind number, the file, the calls expected at load and which poll timer runs.
// For kind 2, a .wav loops with no timer, and the mixed-case .Mp3 with a blank is opened quoted
// and starts the MP3 poll. An .ogg or .mp4 starts nothing. Kind 1 opens cdaudio and starts the
// disc poll. Kinds 0 and 3 start nothing whatever the file.
TEST_F(MarchScreenMusicTest, FormLoadPicksTheMusicByKindAndEnding) {
  const std::string openMp3 = "mci open \"/m/a b.Mp3\" type MPEGVideo Alias MP3Play";
  struct Case {
    std::int16_t bgmKind;
    const char* bgmFile;
    Strings started;
    bool timer1;
    bool timer2;
  };
  const Case cases[] = {
      {2, "/m/loop.wav", {"PlayLoopingSound /m/loop.wav"}, false, false},
      {2, "/m/a b.Mp3", {openMp3, "mci play MP3Play"}, true, false},
      {2, "/m/a.ogg", {}, false, false},
      {2, "/m/a.mp4", {}, false, false},
      {1, "/m/a.mp3", {"mci open cdaudio", "mci set cdaudio time format tmsf"}, false, true},
      {0, "/m/a.mp3", {}, false, false},
      {3, "/m/a.wav", {}, false, false},
  };
  Answer({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bgmFile);
    settings.BgmKind = settings::MusicKindOf(c.bgmKind);
    settings.BgmFile = c.bgmFile;
    // A fresh run per case, so the calls compared come only from this load.
    MarchScreen& run = Start();
    EXPECT_EQ(TakeMediaCalls(), c.started);
    EXPECT_EQ(run.Mp3PollTimer.Enabled(), c.timer1);
    EXPECT_EQ(run.DiscPollTimer.Enabled(), c.timer2);
  }
}

TEST_F(MarchScreenMusicTest, AFinishedMp3StartsAgainAtTheNextTickWhateverBgmRepeatSays) {
  settings.BgmKind = settings::MusicKind::MusicFile;
  settings.BgmFile = "/m/a.mp3";
  settings.BgmRepeat = 4;
  std::string mode = "playing";
  Answer({});
  onCommand = [&](std::string_view) {};
  // This responder replaces the one Answer set and answers only the mode query. It reads `mode` by
  // reference, so the change between ticks is seen.
  os.FakeMedia().responder = [&](std::string_view command) -> MciReply {
    return command == "status MP3Play mode" ? MciReply{0, mode} : MciReply{};
  };
  Start();
  TakeMediaCalls();
  // The first tick at one second only asks the mode; "playing" needs nothing more.
  os.Advance(*runtime, 1000);
  EXPECT_EQ(TakeMediaCalls(), Strings{"mci status MP3Play mode"});
  mode = "stopped";
  os.Advance(*runtime, 999);
  EXPECT_EQ(TakeMediaCalls(), Strings{});
  // The second tick lands exactly at two seconds, sees "stopped" and restarts from 0, although
  // BgmRepeat is 4.
  os.Advance(*runtime, 1);
  EXPECT_EQ(TakeMediaCalls(),
            (Strings{"mci status MP3Play mode", "mci stop MP3Play", "mci play MP3Play from 0"}));
}

TEST_F(MarchScreenMusicTest, WithoutADiscThePollStopsAndTheEndLeavesTheDeviceAlone) {
  settings.BgmKind = settings::MusicKind::AudioCd;
  os.FakeMedia().responder = nullptr;  // every command fails as an unknown device
  MarchScreen& run = Start();
  TakeMediaCalls();
  // One disc poll at 200 ms; its failure switches CdPollContinues and the timer off.
  os.Advance(*runtime, 200);
  EXPECT_EQ(TakeMediaCalls(), Strings{"mci status cdaudio current track"});
  EXPECT_FALSE(run.Bgm().CdPollContinues);
  EXPECT_FALSE(run.DiscPollTimer.Enabled());
  os.Advance(*runtime, 2000);
  EXPECT_EQ(TakeMediaCalls(), Strings{});
  PressAKey();
  // Ending sends no stop or close to the device that never opened.
  EXPECT_EQ(TakeMediaCalls(), (Strings{"ShowCursor(1) -> 0", "ReArmScreenSaver"}));
}

TEST_F(MarchScreenMusicTest, EndRunStopsTheMusicBetweenThePointerAndTheSwitch) {
  struct Case {
    std::int16_t bgmKind;
    const char* bgmFile;
    Strings stopped;
  };
  const Case cases[] = {
      {1, "", {"mci stop cdaudio", "mci close cdaudio"}},
      {2, "/m/a.mp3", {"mci stop MP3Play", "mci close MP3Play"}},
      {2, "/m/a.WAV", {"StopSound"}},
      {2, "/m/a.ogg", {}},
      {0, "/m/a.mp3", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bgmFile);
    settings.BgmKind = settings::MusicKindOf(c.bgmKind);
    settings.BgmFile = c.bgmFile;
    // "playing" on track "1" keeps the disc poll running through the first second.
    Answer({{"status cdaudio mode", {0, "playing"}}, {"status cdaudio current track", {0, "1"}}});
    MarchScreen& run = Start();
    os.Advance(*runtime, 1000);
    // The CD is closed only after its poll is off; the MP3 is closed while its poll still runs.
    std::vector<std::pair<std::string, bool>> timersAtClose;
    onCommand = [&](std::string_view command) {
      if (command == "stop cdaudio")
        timersAtClose.emplace_back(command, run.DiscPollTimer.Enabled());
      if (command == "close MP3Play")
        timersAtClose.emplace_back(command, run.Mp3PollTimer.Enabled());
    };
    TakeMediaCalls();
    PressAKey();
    Strings expected = {"ShowCursor(1) -> 0"};
    expected.insert(expected.end(), c.stopped.begin(), c.stopped.end());
    expected.push_back("ReArmScreenSaver");
    EXPECT_EQ(TakeMediaCalls(), expected);
    if (c.bgmKind == 1) {
      EXPECT_EQ(timersAtClose, (decltype(timersAtClose){{"stop cdaudio", false}}));
    } else if (c.stopped.size() == 2) {
      EXPECT_EQ(timersAtClose, (decltype(timersAtClose){{"close MP3Play", true}}));
    }
    EXPECT_FALSE(run.Mp3PollTimer.Enabled());
    EXPECT_FALSE(run.DiscPollTimer.Enabled());
    EXPECT_TRUE(runtime->Ended());
    // Cleared so no later command writes into this case's vector after it goes out of scope.
    onCommand = nullptr;
  }
}

TEST_F(MarchScreenMusicTest, AFailingStopIsSkippedAndTheRunStillEnds) {
  settings.BgmKind = settings::MusicKind::MusicFile;
  settings.BgmFile = "/m/a.mp3";
  Answer({});
  MarchScreen& run = Start();
  onCommand = [](std::string_view command) {
    // The throw leaves through the responder into the music code as a device failure would.
    if (command == "stop MP3Play") throw std::runtime_error("device gone");
  };
  TakeMediaCalls();
  PressAKey();
  // The failure leaves Mp3Close; EndRun goes on with the statement after it.
  EXPECT_EQ(TakeMediaCalls(),
            (Strings{"ShowCursor(1) -> 0", "mci stop MP3Play", "ReArmScreenSaver"}));
  // The MP3 poll is off even though its close never ran.
  EXPECT_FALSE(run.Mp3PollTimer.Enabled());
  EXPECT_TRUE(runtime->Ended());
}

}  // namespace
}  // namespace kel::march
