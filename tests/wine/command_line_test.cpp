// The argument text of a Windows command line; the same table runs under Wine too.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/command_line.h"
#include "tests/wine/argument_cases.h"

namespace {

TEST(WindowsCommandLine, ArgumentTextStartsAtTheFirstArgument) {
  for (const kel::tests::ArgumentCase& c : kel::tests::kArgumentCases) {
    EXPECT_EQ(std::wstring(kel::platform::win32::ArgumentText(c.commandLine)),
              std::wstring(c.argumentText))
        << "command line of " << c.commandLine.size() << " characters";
  }
}

}  // namespace
