#include "platform/kernel/EndSignals.h"

#include <atomic>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t endSignalled = 0;
std::atomic<bool> continued{false};
int pipeEnds[2] = {-1, -1};

void OnEndSignal(int signal) {
  endSignalled = 1;
  if (pipeEnds[1] >= 0) {
    const char byte = 1;
    const ssize_t ignored = ::write(pipeEnds[1], &byte, 1);
    (void)ignored;
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
}

void OnContinue(int) { continued = true; }

}  // namespace

void InstallEndSignals() {
  if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) pipeEnds[0] = pipeEnds[1] = -1;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in poll returns when a signal comes.
  action.sa_handler = OnEndSignal;
  for (int signal : ENDING_SIGNALS) ::sigaction(signal, &action, nullptr);
  action.sa_handler = OnContinue;
  ::sigaction(SIGCONT, &action, nullptr);
}

bool EndSignalled() { return endSignalled != 0; }

int EndSignalDescriptor() { return pipeEnds[0]; }

bool TakeContinued() { return continued.exchange(false); }
