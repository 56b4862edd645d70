#pragma once

// Interruption by SIGINT or SIGTERM. The handler only records the signal and
// wakes whoever waits on a child (through a pipe); quarn then unwinds like an
// error: the running child's process group is stopped, temporary folders go
// with their owners, the output folder keeps what it held, and the program
// entry exits with 128 + the signal number.

#include "support/error.h"

namespace quarn::support {

/// Installs the handlers for SIGINT and SIGTERM (once; later calls do
/// nothing). Without them Interrupted() is always false.
void InstallInterruptHandlers();

/// The signal that interrupted the run, 0 when none came.
int InterruptSignal();

/// True once SIGINT or SIGTERM arrived.
inline bool Interrupted() { return InterruptSignal() != 0; }

/// The read end of a pipe that receives a byte per signal, so that a poll()
/// wakes up; -1 when the handlers are not installed.
int InterruptWakeFd();

/// The error an interrupted operation returns: "interrupted by <signal>",
/// of kind kInterruptedKind.
Error InterruptedError();

inline constexpr const char* kInterruptedKind = "interrupted";

}  // namespace quarn::support
