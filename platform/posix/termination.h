// SIGTERM, the way a screen-saver host ends the program it started, and SIGINT and SIGHUP,
// the ways a terminal does, become an ordinary event of the loop: every window hears that it
// is gone and the program ends cleanly.
#pragma once

namespace kel::platform::posix {

// Once per process. A second signal ends the process
// the default way, so a program that ignores the first is still stoppable.
void CatchTermination();
// The descriptor that becomes readable when a request arrived.
int TerminationDescriptor();
// Whether a request arrived since the last call. Costs no system call when none did, so a loop
// asks on every pass.
bool TakeTerminationRequest();

}  // namespace kel::platform::posix
