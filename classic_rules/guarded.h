// Guarded procedures: a statement that fails is skipped and the next one runs. Only ordinary
// failures are swallowed; the end of the program passes through, since nothing may run after it.
#pragma once

#include <exception>
#include <utility>

namespace kel::classic_rules {

template <typename Statement>
bool ResumeNext(Statement&& statement) {
  try {
    std::forward<Statement>(statement)();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace kel::classic_rules
