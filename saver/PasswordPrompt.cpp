/*
 * Keeps one replaceable callback for the whole program; until one is set, the answer is false.
 */
#include "saver/PasswordPrompt.h"

namespace {
// Constructed on first call, so registering during static initialisation works.
PasswordPromptFunction& Prompt() {
  static PasswordPromptFunction prompt;
  return prompt;
}
}  // namespace

void SetPasswordPrompt(PasswordPromptFunction prompt) { Prompt() = std::move(prompt); }

bool RunPasswordPrompt(HWND saverWindow) { return Prompt() ? Prompt()(saverWindow) : false; }
