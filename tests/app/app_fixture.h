// Starts the program on the headless port with a given argument text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/start_up.h"
#include "forms/runtime.h"
#include "platform/headless/headless_platform.h"
#include "tests/test_folder.h"

namespace kel::app {

namespace call = platform::headless::call;

class AppTest : public ::testing::Test {
 protected:
  AppTest() : folder(scratch.Path()) { os.SetFolders(folder, folder / "user"); }

  void Start(std::string_view argumentText) {
    startUp.reset();  // the old run's forms go before the runtime they live in
    runtime = std::make_unique<forms::Runtime>(os);
    startUp = std::make_unique<StartUp>(*runtime);
    StartProgram(*startUp, argumentText);
  }

  template <typename Call>
  bool Called(const Call& call) const {
    return os.calls.Made(call);
  }
  bool Shown(std::string_view title) const {
    const auto* window = os.WindowTitled(title);
    return window && window->Visible();
  }

  kel::testing::TestFolder scratch;
  std::filesystem::path folder;
  platform::headless::HeadlessPlatform os;
  std::unique_ptr<forms::Runtime> runtime;
  std::unique_ptr<StartUp> startUp;
};

}  // namespace kel::app
