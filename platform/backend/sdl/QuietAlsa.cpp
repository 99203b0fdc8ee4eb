#include "platform/backend/sdl/QuietAlsa.h"

#include <dlfcn.h>

namespace {

// The handler's type as alsa-lib declares it (snd_lib_error_handler_t).
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceAlsaErrors() {
  static bool done = false;
  if (done) return;
  done = true;
  // The same library SDL uses, loaded already when SDL links it; kept
  // open, so the handler lasts.
  void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  auto set = reinterpret_cast<SetAlsaErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) set(&IgnoreAlsaError);
}
