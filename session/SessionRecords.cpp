/*
 * Defines both records; a reset assigns fresh ones, so PromptWindow becomes null without its
 * window being closed.
 */
#include "session/SessionRecords.h"

Session TheSession;
PasswordState ThePasswordState;

void ResetSessionRecords() {
  TheSession = Session{};
  ThePasswordState = PasswordState{};
}
