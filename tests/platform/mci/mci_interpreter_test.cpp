/*
 * Checks a text command interpreter for CD audio and MPEG-video files against a fake device layer.
 * Each fixture test owns a FakeWorld and an MciInterpreter built over a FakeMediaDevices that sees
 * that world. A test sets the drive, disc, position or files in the world, sends command strings,
 * and compares each reply's code and answer text. The world also records what reached the devices,
 * such as CD play ranges, stream plays, opened files and sound calls, and the tests read these
 * back afterwards. The CD time functions and the background-music polling are checked through the
 * same fake.
 */
#include "platform/mci/interpreter.h"

#include <gtest/gtest.h>

#include "music/background_music.h"
#include "platform/mci/cd_time.h"
#include "tests/music/fake_media_devices.h"

namespace kel::platform::mci {
namespace {

using testing::FakeMediaDevices;
using testing::FakeWorld;
using testing::ThreeTrackDisc;

// One minute of CD sectors; the cases imply 75 sectors per second, since "2:00:01:02" reads as
// kMinute + 77, which is one second and two sectors past the start of track 2 at kMinute.
constexpr std::int32_t kMinute = 60 * kSectorsPerSecond;

// One command and the reply expected for it; the answer is compared as text and is empty wherever
// the command should answer nothing.
struct Exchange {
  const char* command;
  std::uint32_t code;
  const char* answer;
};

class InterpreterTest : public ::testing::Test {
 protected:
  // Sends each command with a 512-byte answer buffer, large enough that no answer here is cut, and
  // tags every failure with its command so the failing entry can be found.
  void ExpectExchanges(std::initializer_list<Exchange> exchanges) {
    for (const Exchange& e : exchanges) {
      const MciReply reply = mci.SendCommand(e.command, 512);
      EXPECT_EQ(reply.code, e.code) << e.command;
      EXPECT_EQ(reply.answer, e.answer) << e.command;
    }
  }

  // world is declared before mci so it is built first and destroyed last; the tests change it
  // after the interpreter exists and expect the interpreter to see those changes.
  FakeWorld world;
  MciInterpreter mci{std::make_unique<FakeMediaDevices>(world)};
};

TEST_F(InterpreterTest, CdAudioAnswersItsQueriesInTmsf) {
  world.disc = ThreeTrackDisc();
  // Ten sectors past the start of track 2, so the current track answers 2.
  world.cdPosition = kMinute + 10;
  // Before open the device is unknown, a second open gives kAlreadyOpen, and after close it is
  // unknown again. Command words match regardless of case. Track 3 starts at 2 * kMinute, giving
  // 03:00:00:00 in TMSF. Track 4 does not exist and is out of range, while a non-number is a bad
  // parameter.
  ExpectExchanges({
      {"status cdaudio mode", kUnknownDevice, ""},
      {"open cdaudio", kMciOk, ""},
      {"open cdaudio", kAlreadyOpen, ""},
      {"status cdaudio position track 2", kMciOk, "01:02:00"},  // msf until set: 2 s lead-in
      {"SET CDAudio Time Format TMSF", kMciOk, ""},
      {"status cdaudio current track", kMciOk, "2"},
      {"status cdaudio number of tracks", kMciOk, "3"},
      {"status cdaudio mode", kMciOk, "stopped"},
      {"status cdaudio position track 3", kMciOk, "03:00:00:00"},
      {"status cdaudio position track 4", kOutOfRange, ""},
      {"status cdaudio position track x", kBadParameter, ""},
      {"status cdaudio volume", kBadParameter, ""},
      {"set cdaudio time format frames", kBadParameter, ""},
      {"pause cdaudio", kUnknownCommand, ""},
      {"close cdaudio", kMciOk, ""},
      {"status cdaudio current track", kUnknownDevice, ""},
  });
}

TEST_F(InterpreterTest, CdAudioPlaysTheRangeItIsGiven) {
  world.disc = ThreeTrackDisc();
  ExpectExchanges({{"open cdaudio", kMciOk, ""}, {"set cdaudio time format tmsf", kMciOk, ""}});
  // Each case starts from a stopped disc at position; played is the range the world must record,
  // or empty when no play may reach the drive.
  struct Case {
    std::int32_t position;  // where the disc stands before the play command
    const char* command;
    std::uint32_t code;
    std::pair<std::int32_t, std::int32_t> played;
  };
  // "to 03:00:30:00" ends 30 seconds into track 3: 2 * kMinute + 30 * 75 = 2 * kMinute + 2250.
  // "from 2 to 3" ends where track 3 begins. A disc standing at its end, 3 * kMinute, replays from
  // 0. Unreadable or impossible positions and backward ranges are out of range, while a missing
  // value, a repeated word or an unknown word is a bad parameter.
  const Case cases[] = {
      {0, "play cdaudio", kMciOk, {0, 3 * kMinute}},
      {kMinute + 5, "play cdaudio", kMciOk, {kMinute + 5, 3 * kMinute}},
      {3 * kMinute, "play cdaudio", kMciOk, {0, 3 * kMinute}},  // played out: from the top
      {0, "play cdaudio from 03:00:00:00", kMciOk, {2 * kMinute, 3 * kMinute}},
      {0, "play cdaudio from 2:00:01:02", kMciOk, {kMinute + 77, 3 * kMinute}},
      {0, "play cdaudio from 2 to 3", kMciOk, {kMinute, 2 * kMinute}},
      {kMinute, "play cdaudio to 03:00:30:00", kMciOk, {kMinute, 2 * kMinute + 2250}},
      {0, "play cdaudio from Error:263", kOutOfRange, {}},
      {0, "play cdaudio from 04:00:00:00", kOutOfRange, {}},
      {0, "play cdaudio from 01:00:60:00", kOutOfRange, {}},
      {0, "play cdaudio from 3 to 2", kOutOfRange, {}},
      {0, "play cdaudio from", kBadParameter, {}},
      {0, "play cdaudio from 1 from 2", kBadParameter, {}},
      {0, "play cdaudio at 1", kBadParameter, {}},
  };
  for (const Case& c : cases) {
    // The record and state are reset so cdPlays holds only this case's play.
    world.cdPlays.clear();
    world.cdMode = CdMode::Stopped;
    world.cdPosition = c.position;
    // Capacity 0, as play commands answer nothing here.
    const MciReply reply = mci.SendCommand(c.command, 0);
    EXPECT_EQ(reply.code, c.code) << c.command;
    if (c.code == kMciOk) {
      ASSERT_EQ(world.cdPlays.size(), 1u) << c.command;
      EXPECT_EQ(world.cdPlays[0], c.played) << c.command;
    } else {
      EXPECT_TRUE(world.cdPlays.empty()) << c.command;
    }
  }
}

TEST_F(InterpreterTest, CdAudioStopsAtADataTrackAndRestartsBeforeIt) {
  CdToc enhanced = ThreeTrackDisc();
  // The third track becomes a data track.
  enhanced.tracks[2].audio = false;
  world.disc = enhanced;
  // A play from the data track is refused; from the start of that track, at 2 * kMinute, a plain
  // play starts over at 0 and stops where the data track begins.
  ExpectExchanges({{"open cdaudio", kMciOk, ""},
                   {"set cdaudio time format tmsf", kMciOk, ""},
                   {"play cdaudio from 3", kOutOfRange, ""}});
  world.cdPosition = 2 * kMinute;
  ExpectExchanges({{"play cdaudio", kMciOk, ""}});
  EXPECT_EQ(world.cdPlays, (decltype(world.cdPlays){{0, 2 * kMinute}}));
}

TEST_F(InterpreterTest, CdAudioFailsToOpenWithoutDriveOrDiscAndReportsALostDisc) {
  world.hasDrive = false;
  // Without a drive the open fails with kNoDrive and leaves the device unopened.
  ExpectExchanges({{"open cdaudio", kNoDrive, ""}, {"status cdaudio mode", kUnknownDevice, ""}});
  world.hasDrive = true;
  // A drive with no disc fails with kNotReady.
  ExpectExchanges({{"open cdaudio", kNotReady, ""}});
  world.disc = ThreeTrackDisc();
  ExpectExchanges({{"open cdaudio", kMciOk, ""}});
  world.disc.reset();
  // With the disc taken out after a successful open, mode still answers "not ready" while other
  // queries and play fail with kNotReady.
  ExpectExchanges({{"status cdaudio mode", kMciOk, "not ready"},
                   {"status cdaudio current track", kNotReady, ""},
                   {"status cdaudio number of tracks", kNotReady, ""},
                   {"play cdaudio", kNotReady, ""}});
  world.disc = ThreeTrackDisc();
  // The disc is back but the drive refuses playback, giving kPlaybackFailed.
  world.cdPlayWorks = false;
  ExpectExchanges({{"play cdaudio", kPlaybackFailed, ""}});
}

TEST_F(InterpreterTest, MpegVideoFilesOpenUnderTheirAlias) {
  world.readableFiles = {{"/my music/a b.mp3", true}};
  // The alias matches regardless of ASCII case, so opening again as mp3play gives kAlreadyOpen.
  // For this device play accepts from but not to, a non-number after from is out of range, and
  // status length and seek are refused.
  ExpectExchanges({
      {"play MP3Play", kUnknownDevice, ""},
      {"open \"/my music/a b.mp3\" type MPEGVideo Alias MP3Play", kMciOk, ""},
      {"open \"/my music/a b.mp3\" type MPEGVideo Alias mp3play", kAlreadyOpen, ""},
      {"status mp3play mode", kMciOk, "stopped"},
      {"play MP3Play", kMciOk, ""},
      {"status MP3Play mode", kMciOk, "playing"},
      {"stop MP3Play", kMciOk, ""},
      {"status MP3Play mode", kMciOk, "stopped"},
      {"play MP3Play from 0", kMciOk, ""},
      {"play MP3Play from x", kOutOfRange, ""},
      {"play MP3Play to 5", kBadParameter, ""},
      {"status MP3Play length", kBadParameter, ""},
      {"seek MP3Play to start", kUnknownCommand, ""},
      {"close MP3Play", kMciOk, ""},
      {"status MP3Play mode", kUnknownDevice, ""},
  });
  // The file reached the device once although open was sent twice; a plain play recorded no start
  // and "play from 0" recorded 0.
  EXPECT_EQ(world.opened, std::vector<std::string>{"/my music/a b.mp3"});
  EXPECT_EQ(world.streamPlays, (std::vector<std::optional<std::int64_t>>{std::nullopt, 0}));
}

TEST_F(InterpreterTest, MpegVideoOpenFailures) {
  world.readableFiles = {{"/a.mp3", false}};
  // An unreadable file, an unclosed quote, a type other than MPEGVideo or none at all, an Alias
  // without a name, and the name cdaudio each fail with their own code. The name cdaudio is
  // refused although this test never opened it.
  ExpectExchanges({
      {"open \"/a.mp3\" type MPEGVideo Alias MP3Play", kCannotOpenFile, ""},
      {"open \"/a.mp3 type MPEGVideo Alias MP3Play", kUnknownCommand, ""},
      {"open \"/a.mp3\" type waveaudio Alias MP3Play", kUnknownDevice, ""},
      {"open \"/a.mp3\" Alias MP3Play", kUnknownDevice, ""},
      {"open \"/a.mp3\" type MPEGVideo Alias", kBadParameter, ""},
      {"open \"/a.mp3\" type MPEGVideo Alias cdaudio", kAlreadyOpen, ""},
      {"open", kUnknownCommand, ""},
      {"", kUnknownCommand, ""},
  });
  // With no audio output the open fails with kNoAudioOutput, and the interpreter reports no wave
  // output devices.
  world.audioOutput = false;
  ExpectExchanges({{"open \"/a.mp3\" type MPEGVideo Alias MP3Play", kNoAudioOutput, ""}});
  EXPECT_EQ(mci.WaveOutputDeviceCount(), 0);
}

TEST_F(InterpreterTest, AnswersAreCutToTheBufferLessItsTerminator) {
  world.disc = ThreeTrackDisc();
  mci.SendCommand("open cdaudio", 0);
  mci.SendCommand("set cdaudio time format tmsf", 0);
  // The capacity counts the terminator: 3 leaves room for "03", 12 for all 11 characters, and 0 or
  // 1 leave nothing.
  const std::pair<std::size_t, const char*> cases[] = {
      {0, ""}, {1, ""}, {3, "03"}, {12, "03:00:00:00"}, {255, "03:00:00:00"}};
  for (const auto& [capacity, answer] : cases) {
    EXPECT_EQ(mci.SendCommand("status cdaudio position track 3", capacity).answer, answer);
  }
  EXPECT_FALSE(mci.ErrorText(kUnknownDevice).empty());
}

TEST_F(InterpreterTest, LoopingSoundGoesToItsPlayerAndStopsWithTheInterpreter) {
  {
    // A second interpreter over the same world, in its own scope, so that it is destroyed before
    // the check below.
    MciInterpreter own{std::make_unique<FakeMediaDevices>(world)};
    EXPECT_EQ(own.WaveOutputDeviceCount(), 1);
    EXPECT_TRUE(own.PlayLoopingSound("/a.wav"));
    own.StopSound();
  }
  // The second stop comes from destroying the interpreter after StopSound.
  EXPECT_EQ(world.soundCalls, (std::vector<std::string>{"loop /a.wav", "stop", "stop"}));
}

TEST(CdTimeTest, FormatsAndReadsBothTimeFormats) {
  const CdToc disc = ThreeTrackDisc();
  // kMinute + 76 is one second and one sector into track 2. MSF counts from the disc start plus
  // the two-second lead-in, giving 01:03:01, and parsing reads it back to the same position.
  EXPECT_EQ(FormatCdPosition(disc, kMinute + 76, CdTimeFormat::Tmsf), "02:00:01:01");
  EXPECT_EQ(FormatCdPosition(disc, kMinute + 76, CdTimeFormat::Msf), "01:03:01");
  EXPECT_EQ(ParseCdPosition(disc, "01:03:01", CdTimeFormat::Msf), kMinute + 76);
  // One second and 74 sectors is 149 sectors, one short of the 150-sector lead-in.
  EXPECT_EQ(ParseCdPosition(disc, "00:01:74", CdTimeFormat::Msf), std::nullopt);  // before 0
  // One minute into track 3 is exactly the disc's end at 3 * kMinute and is accepted; one sector
  // more is not.
  EXPECT_EQ(ParseCdPosition(disc, "03:01:00:00", CdTimeFormat::Tmsf), 3 * kMinute);
  EXPECT_EQ(ParseCdPosition(disc, "03:01:00:01", CdTimeFormat::Tmsf), std::nullopt);
  EXPECT_EQ(ParseCdPosition(disc, "1:2:3:4:5", CdTimeFormat::Tmsf), std::nullopt);
  EXPECT_EQ(ParseCdPosition(disc, "-1", CdTimeFormat::Tmsf), std::nullopt);
}

// The music logic over the interpreter: the chosen track is started, and started again once
// the disc has moved on.
TEST_F(InterpreterTest, CdPollRepeatsTheChosenTrackThroughTheInterpreter) {
  world.disc = ThreeTrackDisc();
  settings::Settings settings;
  // With BgmRepeat set to 2, the first poll plays from the start of track 2 at kMinute to the
  // disc's end.
  settings.BgmRepeat = 2;
  music::BackgroundMusic bgm{mci, settings};
  bgm.CdOpen();
  bgm.CdPoll();
  EXPECT_EQ(world.cdPlays, (decltype(world.cdPlays){{kMinute, 3 * kMinute}}));
  // Still inside track 2, so this poll starts nothing.
  world.cdPosition = kMinute + 100;
  bgm.CdPoll();
  EXPECT_EQ(world.cdPlays.size(), 1u);
  // The position has entered track 3, so the poll starts track 2 again.
  world.cdPosition = 2 * kMinute + 3;
  bgm.CdPoll();
  EXPECT_EQ(world.cdPlays.size(), 2u);
  EXPECT_TRUE(bgm.CdPollContinues);
  // After CdClose the drive is stopped, and the next poll reports that polling should not
  // continue.
  bgm.CdClose();
  EXPECT_EQ(world.cdMode, CdMode::Stopped);
  bgm.CdPoll();
  EXPECT_FALSE(bgm.CdPollContinues);
}

}  // namespace
}  // namespace kel::platform::mci
