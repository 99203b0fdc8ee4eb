#include "maker/MakerState.h"

MakerState TheMakerState;

void ResetMakerState() { TheMakerState = MakerState{}; }

namespace {
MakerDialogHooks& Hooks() {
  static MakerDialogHooks hooks;
  return hooks;
}
}  // namespace

void SetMakerDialogHooks(MakerDialogHooks hooks) { Hooks() = std::move(hooks); }
const MakerDialogHooks& GetMakerDialogHooks() { return Hooks(); }
