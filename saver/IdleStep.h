#pragma once

// A main window that the application's idle passes can step.
class IdleStepTarget {
 public:
  virtual ~IdleStepTarget() = default;
  virtual void StepShow() = 0;
};
