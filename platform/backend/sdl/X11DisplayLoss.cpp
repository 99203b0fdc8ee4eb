#include "platform/backend/sdl/X11DisplayLoss.h"

#include "platform/kernel/ProgramEnd.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<bool> displayGone{false};

int OnConnectionLost(Display* display) {
  // A second loss (another connection, found dead by an end step) has
  // nothing left to wait for.
  if (displayGone.exchange(true)) std::_Exit(1);
  const char* name = display != nullptr ? DisplayString(display) : nullptr;
  std::fprintf(stderr, "glimmer: the X display %s went away: the program ends\n",
               name != nullptr && *name != '\0' ? name : "(unnamed)");
  // Never returns: Xlib would exit at once if it did.
  EndProgram(1);
}

}  // namespace

void EndProgramWhenXDisplayGoes() { XSetIOErrorHandler(OnConnectionLost); }

bool X11DisplayGone() { return displayGone.load(); }
