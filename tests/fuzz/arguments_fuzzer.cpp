// Any argument text, as a host or a user may start the program with: our own arguments are
// read or refused, and the run-mode dispatch (preview, dialog, display) starts on the headless
// port without a crash or an escaping exception.
#include <cstdlib>
#include <exception>

#include "app/our_arguments.h"
#include "app/start_up.h"
#include "forms/runtime.h"
#include "platform/headless/headless_platform.h"
#include "tests/fuzz/fuzz_input.h"

using namespace kel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const app::OurArguments ours = app::ParseOurArguments(text);
  if (ours.kind == app::OurArguments::Kind::Record) {
    const auto& record = ours.record;
    if (record.steps < 0 || record.size.width < 1 || record.size.height < 1 ||
        record.size.width > app::kMaxScreenSide || record.size.height > app::kMaxScreenSide ||
        std::int64_t{record.size.width} * record.size.height > app::kMaxScreenPixels) {
      std::abort();
    }
    return 0;  // a recording writes files; its options are what matters here
  }
  if (ours.kind != app::OurArguments::Kind::None) return 0;

  // A small screen and a host window for "/p", so each start is quick.
  platform::headless::HeadlessPlatform os({64, 48});
  os.SetFolders(fuzz::ScratchFolder(), fuzz::ScratchFolder());
  os.AddForeignWindow("host", {0, 0, 152, 112});
  try {
    forms::Runtime runtime(os);
    app::StartUp startUp(runtime);
    app::StartProgram(startUp, text);
    os.Advance(runtime, 250);
  } catch (const std::exception&) {
    std::abort();  // nothing escapes the dispatch
  }
  return 0;
}
