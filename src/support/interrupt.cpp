/*
 * Turns SIGINT and SIGTERM into a recorded signal number plus a byte on a non-blocking pipe, so
 * code blocked in poll() on InterruptWakeFd() wakes and then checks InterruptSignal().
 * InstallInterruptHandlers must run first; before it the flag stays 0 and the wake descriptor
 * stays -1.
 */
#include "support/interrupt.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <atomic>

namespace quarn::support {
namespace {

volatile sig_atomic_t g_signal = 0;
int g_wake_read = -1;
int g_wake_write = -1;

extern "C" void onInterrupt(int sig) {
  int saved = errno;
  // Only the first signal is kept, so a SIGTERM after a SIGINT still reports SIGINT.
  if (g_signal == 0) g_signal = sig;
  if (g_wake_write >= 0) {
    char byte = 1;
    (void)!write(g_wake_write, &byte, 1);
  }
  errno = saved;
}

}  // namespace

void InstallInterruptHandlers() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
  int fds[2];
  // If pipe2 fails, both descriptors stay -1 and the handler skips its write.
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    g_wake_read = fds[0];
    g_wake_write = fds[1];
  }
  struct sigaction sa {};
  sa.sa_handler = onInterrupt;
  sigemptyset(&sa.sa_mask);
  // No SA_RESTART: a blocking wait returns EINTR, and the waiter looks at
  // the flag.
  sa.sa_flags = 0;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

int InterruptSignal() { return g_signal; }

int InterruptWakeFd() { return g_wake_read; }

Error InterruptedError() {
  int sig = g_signal;
  const char* name = sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "a signal";
  return Error(std::string("interrupted by ") + name, kInterruptedKind);
}

}  // namespace quarn::support
