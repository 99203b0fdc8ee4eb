#include "platform/kernel/EndSignals.h"

#include <atomic>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
// What a handler writes to the pipe: the pipe's bytes say which signals
// wait, so what a take reads away cannot disagree with a flag.
constexpr char END_BYTE = 'E';
constexpr char RESET_BYTE = 'R';

volatile std::sig_atomic_t endSignalled = 0;
std::atomic<bool> continued{false};
// Set after a byte is written: a take reads the pipe only then, since the
// message loop takes at every look at its queue, thousands of times a
// second while an effect frame is computed. A handler may run on any
// thread.
std::atomic<bool> bytesWritten{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handlers set it");
int pipeEnds[2] = {-1, -1};

void Wake(char byte) {
  if (pipeEnds[1] < 0) return;
  const ssize_t ignored = ::write(pipeEnds[1], &byte, 1);
  (void)ignored;
  bytesWritten = true;
}

void OnEndSignal(int signal) {
  // The flag comes before the byte: whoever reads the byte away finds it.
  endSignalled = 1;
  Wake(END_BYTE);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
}

void OnReset(int) { Wake(RESET_BYTE); }

void OnContinue(int) { continued = true; }

}  // namespace

void InstallEndSignals() {
  if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) pipeEnds[0] = pipeEnds[1] = -1;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in poll returns when a signal comes.
  action.sa_handler = OnEndSignal;
  for (int signal : ENDING_SIGNALS) ::sigaction(signal, &action, nullptr);
  action.sa_handler = OnReset;
  ::sigaction(SIGUSR1, &action, nullptr);
  action.sa_handler = OnContinue;
  ::sigaction(SIGCONT, &action, nullptr);
}

bool EndSignalled() { return endSignalled != 0; }

int SignalWakeDescriptor() { return pipeEnds[0]; }

bool SignalWaiting() {
  if (pipeEnds[0] < 0) return false;
  pollfd wake{pipeEnds[0], POLLIN, 0};
  return ::poll(&wake, 1, 0) > 0 && (wake.revents & POLLIN) != 0;
}

bool TakeResetSignal() {
  // A byte written after this is followed by the mark again.
  if (pipeEnds[0] < 0 || !bytesWritten.exchange(false)) return false;
  bool reset = false;
  bool ended = false;
  char bytes[64];
  for (ssize_t n; (n = ::read(pipeEnds[0], bytes, sizeof bytes)) > 0;) {
    for (ssize_t i = 0; i < n; ++i) {
      reset = reset || bytes[i] == RESET_BYTE;
      ended = ended || bytes[i] == END_BYTE;
    }
  }
  // An ending signal keeps the pipe readable to the end.
  if (ended) Wake(END_BYTE);
  return reset;
}

bool TakeContinued() { return continued.exchange(false); }
