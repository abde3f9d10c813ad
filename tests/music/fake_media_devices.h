// Devices for the command-string interpreter that only remember what they were asked to do.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/mci/devices.h"

namespace kel::platform::mci::testing {

// What the fake devices share with the test that made them.
struct FakeWorld {
  // Without a drive, OpenCdDrive returns null.
  bool hasDrive = true;
  std::optional<CdToc> disc;
  CdMode cdMode = CdMode::Stopped;
  std::int32_t cdPosition = 0;
  // Every Play call is logged as (from, to), including ones that fail because cdPlayWorks is
  // false.
  std::vector<std::pair<std::int32_t, std::int32_t>> cdPlays;
  bool cdPlayWorks = true;

  bool audioOutput = true;
  // Opening a path that is missing from the map, or mapped to false, returns null. Each open
  // attempt is still logged in opened.
  std::map<std::string, bool> readableFiles;  // path -> plays
  std::vector<std::string> opened;
  std::vector<std::optional<std::int64_t>> streamPlays;
  StreamMode streamMode = StreamMode::Stopped;
  std::vector<std::string> soundCalls;
};

class FakeCdDrive : public CdDrive {
 public:
  explicit FakeCdDrive(FakeWorld& world) : world_(world) {}
  std::optional<CdToc> ReadToc() override { return world_.disc; }
  bool Play(std::int32_t from, std::int32_t to) override {
    world_.cdPlays.emplace_back(from, to);
    if (!world_.cdPlayWorks) return false;
    world_.cdMode = CdMode::Playing;
    world_.cdPosition = from;
    return true;
  }
  void Stop() override {
    // Only Playing turns into Stopped, so a Paused mode survives a Stop.
    if (world_.cdMode == CdMode::Playing) world_.cdMode = CdMode::Stopped;
  }
  // Without a disc the mode is NotReady, whatever cdMode holds.
  CdMode Mode() override { return world_.disc ? world_.cdMode : CdMode::NotReady; }
  std::int32_t Position() override { return world_.cdPosition; }

 private:
  FakeWorld& world_;
};

class FakeStream : public StreamPlayer {
 public:
  explicit FakeStream(FakeWorld& world) : world_(world) {}
  // Every Play succeeds, logs its start (nullopt when no start is given), and sets the shared mode
  // to Playing.
  bool Play(std::optional<std::int64_t> fromMs) override {
    world_.streamPlays.push_back(fromMs);
    world_.streamMode = StreamMode::Playing;
    return true;
  }
  void Stop() override { world_.streamMode = StreamMode::Stopped; }
  StreamMode Mode() override { return world_.streamMode; }

 private:
  FakeWorld& world_;
};

class FakeMediaDevices : public MediaDevices {
 public:
  explicit FakeMediaDevices(FakeWorld& world) : world_(world) {}
  bool AudioOutputAvailable() override { return world_.audioOutput; }
  std::unique_ptr<CdDrive> OpenCdDrive() override {
    return world_.hasDrive ? std::make_unique<FakeCdDrive>(world_) : nullptr;
  }
  std::unique_ptr<StreamPlayer> OpenStream(std::string_view path) override {
    world_.opened.emplace_back(path);
    const auto file = world_.readableFiles.find(std::string(path));
    if (file == world_.readableFiles.end() || !file->second) return nullptr;
    return std::make_unique<FakeStream>(world_);
  }
  bool PlayLoopingSound(std::string_view path) override {
    world_.soundCalls.push_back("loop " + std::string(path));
    return true;
  }
  void StopSound() override { world_.soundCalls.emplace_back("stop"); }

 private:
  FakeWorld& world_;
};

// Three audio tracks of one minute each, the disc starting at sector 0.
inline CdToc ThreeTrackDisc() {
  // Track starts are 0, one minute and two minutes, counted in sectors. The last value is three
  // minutes, which is where the third track ends.
  const std::int32_t minute = 60 * kSectorsPerSecond;
  return CdToc{{{1, 0, true}, {2, minute, true}, {3, 2 * minute, true}}, 3 * minute};
}

}  // namespace kel::platform::mci::testing
