/*
 * Hands the argument text and the native platform's maker to RunProgramOn.
 */
#include "app/program.h"
#include "platform/native.h"

namespace kel::app {

int RunProgram(std::string_view argumentText) {
  return RunProgramOn(argumentText, &platform::CreateNativePlatform);
}

}  // namespace kel::app
