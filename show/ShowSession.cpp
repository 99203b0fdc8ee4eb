/*
 * Resets a session by assignment, which overwrites its GDI handles without deleting them.
 */
#include "show/ShowSession.h"

#include "show/PhotoPrefetch.h"

void ResetShowSession(ShowSession& session) {
  ForgetPrefetchedPhoto();
  session = ShowSession{};
}
