/*
 * Tests BackgroundMusic against RecordingMedia, which logs each command string with the answer
 * capacity offered and returns replies that the test has preset. The tests start at the query and
 * send layer, move on to audio CD open, close and poll, and end with WAV, MP3 and the file-ending
 * helper. Settings are shared by reference, so changing BgmRepeat or BgmFile between calls changes
 * the next call's behaviour.
 */
#include "music/background_music.h"

#include <gtest/gtest.h>

#include "tests/music/recording_media.h"

namespace kel::music {
namespace {

using platform::MciReply;
using testing::RecordingMedia;
using testing::SentCommand;
using Strings = std::vector<std::string>;

// The bgm member is declared after media and settings, so it is constructed after both of them.
class BgmTest : public ::testing::Test {
 protected:
  RecordingMedia media;
  settings::Settings settings;
  BackgroundMusic bgm{media, settings};
};

// Command layer.

TEST_F(BgmTest, MciQueryGivesTheAnswerOrErrorAndTheSignedCode) {
  struct Case {
    MciReply reply;
    std::string expected;
  };
  // An error code is shown as Error: plus its signed value, so 0xFFFFFFFF prints as -1, and the
  // answer text is dropped.
  const Case cases[] = {
      {{0, "12"}, "12"},
      {{0, ""}, ""},
      {{263, "left over"}, "Error:263"},
      {{0xFFFFFFFFu, ""}, "Error:-1"},
  };
  for (const Case& c : cases) {
    media.replies["status cdaudio number of tracks"] = c.reply;
    EXPECT_EQ(bgm.MciQuery("status cdaudio number of tracks"), c.expected);
  }
  // Queries offer kMciAnswerBuffer as the answer capacity.
  EXPECT_EQ(media.sent.back().capacity, BackgroundMusic::kMciAnswerBuffer);
}

TEST_F(BgmTest, MciSendOfACommandThatAnswersNothing) {
  const MciReply result = bgm.MciSend("stop cdaudio");
  EXPECT_EQ(result.code, 0u);
  EXPECT_EQ(result.answer, "");
  // MciSend offers a capacity of 512 even though the command has no answer.
  EXPECT_EQ(media.sent, (std::vector<SentCommand>{{"stop cdaudio", 512}}));
}

TEST_F(BgmTest, MciPlayBuildsItsFourForms) {
  struct Case {
    const char* from;
    const char* to;
    const char* command;
  };
  const Case cases[] = {
      {"", "", "play cdaudio"},
      {"03:00:00:00", "", "play cdaudio from 03:00:00:00"},
      {"", "04:00:00:00", "play cdaudio to 04:00:00:00"},
      {"03:00:00:00", "04:00:00:00", "play cdaudio from 03:00:00:00 to 04:00:00:00"},
  };
  for (const Case& c : cases) {
    media.sent.clear();
    // MciPlay returns the reply code unchanged, here 277. From and to are each added only when
    // they are non-empty.
    media.replies[c.command] = {277, ""};
    EXPECT_EQ(bgm.MciPlay("cdaudio", c.from, c.to), 277) << c.command;
    ASSERT_EQ(media.sent.size(), 1u);
    EXPECT_EQ(media.sent[0].command, c.command);
  }
}

// Audio CD.

TEST_F(BgmTest, CdOpenAndCdCloseSendTheirPairsWithoutAnswerBuffer) {
  media.replies["open cdaudio"] = {263, ""};
  bgm.CdOpen();
  bgm.CdClose();
  // Open, setting the time format, stop and close all offer a capacity of 0, and the failed open
  // still goes on to set the time format.
  EXPECT_EQ(media.sent, (std::vector<SentCommand>{{"open cdaudio", 0},
                                                  {"set cdaudio time format tmsf", 0},
                                                  {"stop cdaudio", 0},
                                                  {"close cdaudio", 0}}));
}

// The three MciReply fields are what the three status queries answer. bgmRepeat is the track to
// hold, with 0 meaning the whole disc.
struct PollCase {
  const char* name;
  std::int16_t bgmRepeat;
  MciReply currentTrack;
  MciReply trackCount;
  MciReply mode;
  Strings sentAfterQueries;  // what the poll sends after its three status queries
  bool pollContinues;
};

TEST_F(BgmTest, CdPollStartsRestartsOrStops) {
  const MciReply none{263, ""};
  const std::string position3 = "status cdaudio position track 3";
  const PollCase cases[] = {
      {"stopped disc, whole disc", 0, {0, "1"}, {0, "12"}, {0, "stopped"}, {"play cdaudio"}, true},
      {"playing disc, whole disc", 0, {0, "5"}, {0, "12"}, {0, "playing"}, {}, true},
      {"paused disc is left alone", 0, {0, "5"}, {0, "12"}, {0, "paused"}, {}, true},
      {"only the first seven characters count",
       0,
       {0, "1"},
       {0, "2"},
       {0, "stopped!"},
       {"play cdaudio"},
       true},
      {"the mode test keeps its case", 0, {0, "1"}, {0, "2"}, {0, "Stopped"}, {}, true},
      {"a failed mode query is not stopped", 0, {0, "1"}, {0, "2"}, {299, "stopped"}, {}, true},
      {"repeat 3, first poll",
       3,
       {0, "1"},
       {0, "12"},
       {0, "playing"},
       {position3, "play cdaudio from 03:00:00:00"},
       true},
      {"repeat 3, disc moved on to track 4",
       3,
       {0, "4"},
       {0, "12"},
       {0, "playing"},
       {position3, "play cdaudio from 03:00:00:00"},
       true},
      {"repeat 3, track 3 playing", 3, {0, "3"}, {0, "12"}, {0, "playing"}, {}, true},
      {"repeat 3, disc stopped on track 3",
       3,
       {0, "3"},
       {0, "12"},
       {0, "stopped"},
       {position3, "play cdaudio from 03:00:00:00"},
       true},
      {"repeat set, unreadable track", 3, {0, "x"}, {0, "12"}, {0, "stopped"}, {}, false},
      {"repeat 0, unreadable track does not matter",
       0,
       {0, "x"},
       {0, "12"},
       {0, "stopped"},
       {"play cdaudio"},
       true},
      {"no disc", 0, none, none, {0, "not ready"}, {}, false},
      {"track count fails", 0, {0, "1"}, none, {0, "stopped"}, {}, false},
      {"an answer holding err stops it", 0, {0, "terrible"}, {0, "12"}, {0, "stopped"}, {}, false},
  };
  for (const PollCase& c : cases) {
    SCOPED_TRACE(c.name);
    media.sent.clear();
    media.replies = {{"status cdaudio current track", c.currentTrack},
                     {"status cdaudio number of tracks", c.trackCount},
                     {"status cdaudio mode", c.mode},
                     {position3, {0, "03:00:00:00"}}};
    settings.BgmRepeat = c.bgmRepeat;
    // The flag is cleared first, so an expected true proves that this poll set it.
    bgm.CdPollContinues = false;
    bgm.CdPoll();
    EXPECT_EQ(bgm.CdPollContinues, c.pollContinues);

    Strings expected = {"status cdaudio current track", "status cdaudio number of tracks",
                        "status cdaudio mode"};
    // A failed current-track query, or an answer containing "err", ends the poll after one query,
    // and a failed track count ends it after two.
    if (c.currentTrack.code != 0 || c.currentTrack.answer.find("err") != std::string::npos) {
      expected.resize(1);
    } else if (c.trackCount.code != 0) {
      expected.resize(2);
    }
    expected.insert(expected.end(), c.sentAfterQueries.begin(), c.sentAfterQueries.end());
    Strings sent;
    for (const SentCommand& s : media.sent) sent.push_back(s.command);
    EXPECT_EQ(sent, expected);
  }
}

// With BgmRepeat 40 and track 2 current, the poll sends three queries, then the track-40 position
// query, then play. The failed position text goes into the play command verbatim.
TEST_F(BgmTest, CdPollOffersTheModeBufferAs255AndPlaysEvenAFailedPosition) {
  settings.BgmRepeat = 40;
  media.replies = {{"status cdaudio current track", {0, "2"}},
                   {"status cdaudio position track 40", {277, ""}}};
  bgm.CdPoll();
  EXPECT_TRUE(bgm.CdPollContinues);
  ASSERT_EQ(media.sent.size(), 5u);
  EXPECT_EQ(media.sent[2], (SentCommand{"status cdaudio mode", 255}));
  EXPECT_EQ(media.sent[4].command, "play cdaudio from Error:277");
}

// WAV and MP3 files.

TEST_F(BgmTest, WavPlaysOnlyWithAWaveOutputDevice) {
  settings.BgmFile = "/music/loop.wav";
  // Only a positive device count plays, so 0 and -1 send nothing.
  for (int devices : {0, -1, 1, 2}) {
    media.calls.clear();
    media.waveDevices = devices;
    bgm.WavPlay();
    EXPECT_EQ(media.calls, devices > 0 ? Strings{"PlayLoopingSound /music/loop.wav"} : Strings{})
        << devices;
  }
  media.calls.clear();
  bgm.WavStop();
  EXPECT_EQ(media.calls, Strings{"StopSound"});
}

TEST_F(BgmTest, Mp3OpenPlayQuotesThePathAndPlaysOnlyAfterASuccessfulOpen) {
  // The path is quoted, so the spaces in it stay part of the file name.
  const std::string open = "open \"/my music/a b.mp3\" type MPEGVideo Alias MP3Play";
  settings.BgmFile = "/my music/a b.mp3";
  bgm.Mp3OpenPlay();
  EXPECT_EQ(media.sent, (std::vector<SentCommand>{{open, 0}, {"play MP3Play", 0}}));

  media.sent.clear();
  media.replies[open] = {324, ""};
  bgm.Mp3OpenPlay();
  EXPECT_EQ(media.sent, (std::vector<SentCommand>{{open, 0}}));
}

TEST_F(BgmTest, Mp3OpenPlayRefusesAPathWithAQuote) {
  // A path containing a double quote is refused before anything is sent.
  settings.BgmFile = "/music/a\" type waveaudio alias x \".mp3";
  bgm.Mp3OpenPlay();
  EXPECT_TRUE(media.sent.empty());
}

TEST_F(BgmTest, Mp3PollRestartsFromTheStartUnlessPlaying) {
  struct Case {
    MciReply mode;
    bool restarted;
  };
  const Case cases[] = {
      {{0, "playing"}, false},  {{0, "playing back"}, false}, {{0, "stopped"}, true},
      {{0, "paused"}, true},    {{0, "seeking"}, true},       {{0, "Playing"}, true},
      {{263, "playing"}, true},
  };
  for (const Case& c : cases) {
    media.sent.clear();
    media.replies["status MP3Play mode"] = c.mode;
    EXPECT_EQ(bgm.Mp3IsPlaying(), !c.restarted) << c.mode.answer;
    bgm.Mp3Poll();
    // Mp3IsPlaying and Mp3Poll each send one mode query with capacity 30. Only a lowercase answer
    // starting with "playing" on a successful reply counts as playing.
    std::vector<SentCommand> expected = {{"status MP3Play mode", 30}, {"status MP3Play mode", 30}};
    if (c.restarted) {
      expected.push_back({"stop MP3Play", 0});
      expected.push_back({"play MP3Play from 0", 0});
    }
    EXPECT_EQ(media.sent, expected) << c.mode.answer;
  }
}

TEST_F(BgmTest, Mp3CloseStopsThenCloses) {
  bgm.Mp3Close();
  EXPECT_EQ(media.sent, (std::vector<SentCommand>{{"stop MP3Play", 0}, {"close MP3Play", 0}}));
}

// Takes the last three characters and upper-cases them. "ab" gives "AB", the empty string gives
// "", and a path ending in UTF-8 letters before ".wav" gives "WAV".
TEST(BgmFileEndingTest, IsTheLastThreeCharactersUpperCased) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\a.wav", "WAV"},    {"/b/c.Mp3", "MP3"}, {"x.ogg", "OGG"},
      {"clip.mp4", "MP4"},     {"ab", "AB"},        {"", ""},
      {"/音楽/曲.wav", "WAV"},
  };
  for (const auto& [file, ending] : cases) EXPECT_EQ(BgmFileEnding(file), ending) << file;
}

}  // namespace
}  // namespace kel::music
