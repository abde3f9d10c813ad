// Any argument text, as a host or a user may start the program with: our own arguments are
// read or refused, and what is left chooses a run mode, without a crash or an escaping
// exception. Only the choice is made here: once it is made, the modes no longer look at the
// text, so building their windows for every input would search nothing more, only slower.
#include <cstdlib>

#include "app/our_arguments.h"
#include "app/run_mode.h"
#include "classic_rules/failure.h"

using namespace kel;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Settings options hold only what the settings dialog could have chosen.
void CheckSettingsOptions(const app::SettingsOptions& options) {
  using settings::BackgroundKind;
  using settings::MusicKind;
  Require(!options.backKind || *options.backKind == BackgroundKind::Desktop ||
          *options.backKind == BackgroundKind::Colour);
  Require(!options.backColor || (*options.backColor >= 0 && *options.backColor <= 0xFFFFFF));
  Require(!options.marchInterval ||
          (*options.marchInterval >= 50 && *options.marchInterval <= 150));
  Require(!options.bgmKind || *options.bgmKind == MusicKind::None ||
          *options.bgmKind == MusicKind::AudioCd || *options.bgmKind == MusicKind::MusicFile);
  Require(!options.bgmRepeat || (*options.bgmRepeat >= 0 && *options.bgmRepeat <= 99));
  Require(!options.bgmFile || !options.bgmFile->empty());
}

void CheckOurArguments(const app::OurArguments& ours) {
  CheckSettingsOptions(ours.settings);
  if (ours.kind == app::OurArguments::Kind::Record) {
    const app::RecordOptions& record = ours.record;
    Require(record.steps >= 0 && record.size.width >= 1 && record.size.height >= 1 &&
            record.size.width <= app::kMaxScreenSide && record.size.height <= app::kMaxScreenSide &&
            std::int64_t{record.size.width} * record.size.height <= app::kMaxScreenPixels);
    CheckSettingsOptions(record.settings);
  }
  if (ours.kind == app::OurArguments::Kind::Bad) Require(!ours.problem.empty());
}

// The mode follows from the first two characters alone; only the preview reads further.
void CheckRunRequest(std::string_view text) {
  try {
    const app::RunRequest request = app::ReadRunRequest(text);
    if (request.mode != app::RunMode::Preview) Require(request.previewHost == 0);
    if (text.size() > 2) Require(app::ReadRunRequest(text.substr(0, 2)).mode == request.mode);
  } catch (const classic_rules::Failure&) {
    // A number too large for a window: the start fails and the program ends, as it should.
    Require(app::ModeLetter(text) == "P");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const app::OurArguments ours = app::ParseOurArguments(text);
  CheckOurArguments(ours);
  if (ours.kind == app::OurArguments::Kind::None) CheckRunRequest(ours.hostText);
  return 0;
}
