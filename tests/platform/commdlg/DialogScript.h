// Runs steps against a modal common dialog while it is up: each step is
// due some milliseconds after the previous one and gets the active window
// (the dialog, or a message box over it). Steps type, press keys and click
// through the fake backend's input, or look at the controls.
#pragma once

#include "tests/support/ModalSteps.h"
#include "tests/support/PlatformFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace commdlgtest {

class ScriptedDialogFixture : public testsupport::PlatformFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  using Step = testsupport::ModalStep;
  // Steps run one after another, 100 ms apart, inside the dialog's loop.
  void Then(Step step) { steps_.push_back(std::move(step)); }
  // Call just before the dialog is opened: the steps given so far run.
  void StartSteps();
  void Type(const std::string& text);
  void Key(int virtualKey);
  // The key pressed and released with Alt held (Alt+letter: a mnemonic).
  void AltKey(int virtualKey);
  // The key pressed and released with Shift held down around it.
  void ShiftKey(int virtualKey);
  void Click(HWND control, int x, int y);  // client coordinates of control
  void DoubleClick(HWND control, int x, int y);
  std::vector<std::string> Lines(HWND list) const;

  HWND Owner = nullptr;
  int StepsRun() const { return next_; }

 private:
  static constexpr std::uint64_t STEP_INTERVAL_MS = 100;
  void Add(InputEvent event);
  std::vector<Step> steps_;  // given, not yet started
  std::size_t next_ = 0;     // the steps run so far
};

}  // namespace commdlgtest
