// The one end of the program: its stages in order, each step once, and
// the ways of ending that go through it.
#include "platform/kernel/ProgramEnd.h"
#include "platform/kernel/RunTimeError.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ProgramEndTest : public testing::Test {
 protected:
  void SetUp() override { ResetProgramEnd(); }
  void TearDown() override { ResetProgramEnd(); }

  // Steps as a layered program adds them: the platform's first, then the
  // layers above, whose steps go first within their stage.
  void AddSteps(const std::function<void(char)>& record) {
    AtProgramEnd(EndStage::Windows, [=] { record('w'); });
    AtProgramEnd(EndStage::Files, [=] { record('f'); });
    AtProgramEnd(EndStage::Devices, [=] { record('d'); });
    AtProgramEnd(EndStage::Windows, [=] { record('W'); });
  }

  // Runs end in a child process that records its steps; returns them and
  // the child's exit status.
  std::pair<std::string, int> EndInChild(const std::function<void()>& end) {
    int out[2];
    if (::pipe(out) != 0) return {"no pipe", -1};
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(out[0]);
      ::dup2(::open("/dev/null", O_WRONLY), 2);
      AddSteps([fd = out[1]](char step) { (void)!::write(fd, &step, 1); });
      end();
      ::_exit(99);  // not reached: the end exits
    }
    ::close(out[1]);
    std::string steps;
    char step;
    while (::read(out[0], &step, 1) == 1) steps += step;
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {steps, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }
};

TEST_F(ProgramEndTest, WindowsGoFirstThenDevicesThenFilesEachOnce) {
  std::string steps;
  AddSteps([&](char step) { steps += step; });
  RunProgramEnd();
  EXPECT_EQ(steps, "Wwdf");
  RunProgramEnd();
  EXPECT_EQ(steps, "Wwdf");
}

TEST_F(ProgramEndTest, AnEndBegunInsideAStepGoesOnWithTheRest) {
  std::string steps;
  AddSteps([&](char step) { steps += step; });
  // A device that fails to close, and so ends the program once more.
  AtProgramEnd(EndStage::Devices, [&] {
    steps += 'x';
    RunProgramEnd();
  });
  RunProgramEnd();
  EXPECT_EQ(steps, "Wwxdf");
}

TEST_F(ProgramEndTest, EveryWayOfEndingRunsTheStepsAndExitsWithItsStatus) {
  const struct {
    const char* Name;
    std::function<void()> End;
    int Status;
  } cases[] = {
      {"a script's stop", [] { EndProgram(0); }, 0},
      {"a run-time error", [] {
         SetRunTimeErrorHandler(nullptr);
         RunTimeError(ERROR_DISK_READ, "reading a test file");
       }, ERROR_DISK_READ},
  };
  for (const auto& c : cases) {
    const auto [steps, status] = EndInChild(c.End);
    EXPECT_EQ(steps, "Wwdf") << c.Name;
    EXPECT_EQ(status, c.Status) << c.Name;
  }
}

}  // namespace
