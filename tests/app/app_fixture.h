// Starts the program on the headless port with a given argument text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/vostrel_b.h"
#include "forms/runtime.h"
#include "platform/headless/headless_platform.h"

namespace kel::app {

class AppTest : public ::testing::Test {
 protected:
  AppTest() {
    folder = std::filesystem::temp_directory_path() / "kelvadrin-app-test";
    os.SetFolders(folder, folder / "user");
  }

  void Start(std::string_view argumentText) {
    module.reset();  // the old run's forms go before the runtime they live in
    runtime = std::make_unique<forms::Runtime>(os);
    module = std::make_unique<Vostrel_B>(*runtime);
    StartProgram(*module, argumentText);
  }

  bool Called(std::string_view call) const {
    return std::find(os.calls.begin(), os.calls.end(), call) != os.calls.end();
  }
  bool Shown(std::string_view title) const {
    const auto* window = os.WindowTitled(title);
    return window && window->Visible();
  }

  std::filesystem::path folder;
  platform::headless::HeadlessPlatform os;
  std::unique_ptr<forms::Runtime> runtime;
  std::unique_ptr<Vostrel_B> module;
};

}  // namespace kel::app
