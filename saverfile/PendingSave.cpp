#include "saverfile/PendingSave.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr int CAUGHT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

// The handler reads these: a fixed buffer, and a flag set only once the
// name in it is whole.
char pendingName[PATH_MAX + 1];
volatile std::sig_atomic_t pendingSet = 0;

class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : CAUGHT_SIGNALS) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &saved_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

// Only async-signal-safe calls: unlink, signal, raise.
void RemoveAndEnd(int signal) {
  const int savedErrno = errno;
  if (pendingSet) ::unlink(pendingName);
  pendingSet = 0;
  // The signal is held off while its handler runs, so the raised one
  // ends the program as soon as the handler returns.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  errno = savedErrno;
}

}  // namespace

int CreatePendingSave(std::string& pattern) {
  if (pattern.size() > PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  DiscardPendingSave();
  const SignalsHeld held;
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  std::memcpy(pendingName, pattern.c_str(), pattern.size() + 1);
  pendingSet = 1;
  return fd;
}

int CommitPendingSave(const std::string& target) {
  const SignalsHeld held;
  if (!pendingSet) return ENOENT;
  if (::rename(pendingName, target.c_str()) != 0) return errno;
  pendingSet = 0;
  return 0;
}

void DiscardPendingSave() {
  const SignalsHeld held;
  if (pendingSet) ::unlink(pendingName);
  pendingSet = 0;
}

void RemovePendingSaveOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveAndEnd;
  sigemptyset(&action.sa_mask);
  // While one signal is handled the others wait: the name is removed once.
  for (const int signal : CAUGHT_SIGNALS) sigaddset(&action.sa_mask, signal);
  for (const int signal : CAUGHT_SIGNALS) {
    // A signal ignored by whoever started the program (nohup) stays so.
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}
