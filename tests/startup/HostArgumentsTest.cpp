/*
 * Turns command lines and the values a host leaves in the environment into HostArguments, and
 * checks the outcome row by row. Each row puts the program's name before its arguments and passes
 * the environment values as plain parameters, so the tests depend on nothing set in the real
 * environment. A row that should fail is checked for its error text only; the parsed fields are
 * compared after a success. Where several sources name a target, a window argument goes before the
 * window variable, and a layer surface before both.
 */
#include "startup/HostArguments.h"

#include "session/Session.h"
#include "startup/RunMode.h"
#include "saverfile/StartupValues.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 0x or 0X prefix means hexadecimal and anything else is decimal, so a leading zero changes
// nothing: "010" is 10. The digits must fill the whole text, with no sign or space, and the value
// must lie from 1 to 0xffffffff.
TEST(HostArgumentsTest, WindowNumbersAreReadAsCReadsThem) {
  struct Case {
    const char* Text;
    std::optional<std::uint32_t> Expected;
  };
  // The first three texts are one number, 0x1a00007 being 27262983. 0x100000000 and 4294967296 are
  // also one number, the first that no longer fits 32 bits.
  const Case cases[] = {
      {"0x1a00007", 0x1a00007},  {"0X1A00007", 0x1a00007}, {"27262983", 27262983}, {"010", 10},
      {"0xffffffff", 0xffffffffu}, {"0x100000000", std::nullopt}, {"4294967296", std::nullopt},
      {"0", std::nullopt},        {"0x0", std::nullopt},      {"0x", std::nullopt},   {"", std::nullopt},
      {"-5", std::nullopt},       {"+5", std::nullopt},       {" 5", std::nullopt},   {"5 ", std::nullopt},
      {"0x-5", std::nullopt},     {"12abc", std::nullopt},    {"0xfg", std::nullopt}, {"window", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseWindowNumber(c.Text), c.Expected) << '"' << c.Text << '"';
}

// The variable counts only when root is asked for without a window argument: "/s" with 0x42 set
// stays an ordinary run. An empty variable is the same as an unset one, while an unreadable one is
// an error, but only when it is needed.
TEST(HostArgumentsTest, RootAndWindowIdWithOneDashOrTwo) {
  struct Case {
    std::vector<const char*> Args;
    const char* Variable;  // $XSCREENSAVER_WINDOW
    bool Ok;
    bool Host;
    // Empty in a row with Host true means a host run for which no window was named.
    std::optional<std::uint32_t> Window;
  };
  const Case cases[] = {
      {{"/s"}, "0x42", true, false, std::nullopt},
      {{"--root"}, nullptr, true, true, std::nullopt},
      {{"-root"}, "", true, true, std::nullopt},
      {{"--root"}, "0x42", true, true, 0x42},
      {{"-root"}, "66", true, true, 66},
      {{"--window-id", "0x42"}, nullptr, true, true, 0x42},
      {{"-window-id", "66"}, "0x99", true, true, 66},
      // XScreenSaver's preview appends --window-id to the saver's line.
      {{"--root", "--window-id", "0x42"}, "0x99", true, true, 0x42},
      {{"--window-id", "0x42", "-root"}, "0x99", true, true, 0x42},
      {{"/s", "--window-id", "7"}, nullptr, true, true, 7},
      {{"---root"}, "0x42", true, false, std::nullopt},
      {{"root"}, "0x42", true, false, std::nullopt},
      {{"--window-id=7"}, nullptr, true, false, std::nullopt},
      {{"--root"}, "garbage", false, false, std::nullopt},
      {{"--root"}, "0x", false, false, std::nullopt},
      {{"--window-id"}, nullptr, false, false, std::nullopt},
      {{"--window-id", "0xzz"}, nullptr, false, false, std::nullopt},
      {{"-window-id", "-1"}, nullptr, false, false, std::nullopt},
      // A bad variable does not matter when the window is named.
      {{"--root", "--window-id", "5"}, "garbage", true, true, 5},
  };
  for (const Case& c : cases) {
    // Arguments are read from index 1, as in main, so the program's name has to fill index 0.
    std::vector<const char*> argv = {"glimmer"};
    argv.insert(argv.end(), c.Args.begin(), c.Args.end());
    HostArguments host;
    std::string error;
    const bool ok = ParseHostArguments(static_cast<int>(argv.size()), argv.data(), c.Variable, &host, &error);
    const std::string name = std::string(c.Args[0]) + (c.Args.size() > 1 ? std::string(" ") + c.Args[1] : "") +
                             " / " + (c.Variable ? c.Variable : "(unset)");
    EXPECT_EQ(ok, c.Ok) << name;
    if (!ok) {
      EXPECT_FALSE(error.empty()) << name;
      // The message must be a single line.
      EXPECT_EQ(error.find('\n'), std::string::npos) << name;
      continue;
    }
    EXPECT_EQ(host.HostMode, c.Host) << name;
    EXPECT_EQ(host.Window, c.Window) << name;
    // Every host's way of starting a saver is a saver run.
    if (c.Host) {
      // Holds without "/s" too: "--window-id 0x42" alone must already select the saver run.
      EXPECT_EQ(RunModeFromCommandLine(static_cast<int>(argv.size()), argv.data()), RUN_SAVER) << name;
    }
  }
}

// Either --layer or a non-empty socket value makes a layer surface; an empty value counts as
// unset. --output alone is accepted but does not ask for one.
TEST(HostArgumentsTest, ALayerSurfaceOnWaylandByArgumentOrByAHostsConnection) {
  struct Case {
    std::vector<const char*> Args;
    const char* Socket;  // $WAYLAND_SOCKET
    bool Ok;
    bool Layer;
    const char* Output;
  };
  const Case cases[] = {
      {{"--layer"}, nullptr, true, true, ""},
      {{"-layer", "--output", "DP-1"}, nullptr, true, true, "DP-1"},
      {{"--output", "HEADLESS-2", "--layer"}, nullptr, true, true, "HEADLESS-2"},
      // swaylock-plugin hands over its connection: a layer surface
      // whatever the arguments, and an X window's arguments lose to it.
      {{"/s"}, "5", true, true, ""},
      {{"--root", "--window-id", "0x42"}, "5", true, true, ""},
      {{"--layer", "--window-id", "0x42"}, nullptr, true, true, ""},
      {{"/s"}, "", true, false, ""},
      {{"--output", "DP-1"}, nullptr, true, false, ""},
      {{"--layer", "--output"}, nullptr, false, false, ""},
      {{"--layer", "--output", ""}, nullptr, false, false, ""},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"glimmer"};
    argv.insert(argv.end(), c.Args.begin(), c.Args.end());
    HostArguments host;
    std::string error;
    // The window variable is passed as unset, so only the arguments and the socket value decide.
    const bool ok = ParseHostArguments(static_cast<int>(argv.size()), argv.data(), nullptr, &host, &error, c.Socket);
    std::string name;
    for (const char* arg : c.Args) name += std::string(arg) + " ";
    name += std::string("/ WAYLAND_SOCKET=") + (c.Socket ? c.Socket : "(unset)");
    ASSERT_EQ(ok, c.Ok) << name;
    if (!ok) {
      // A missing name and an empty one are refused with the same message.
      EXPECT_NE(error.find("--output needs"), std::string::npos) << name << ": " << error;
      continue;
    }
    EXPECT_EQ(host.Layer, c.Layer) << name;
    // A name given without --layer is dropped: "--output DP-1" alone expects an empty Output.
    EXPECT_EQ(host.Output, c.Output) << name;
    if (c.Layer) {
      EXPECT_TRUE(host.HostMode) << name;
      // Even a valid 0x42 after --window-id must not be kept, or the run would have two targets.
      EXPECT_EQ(host.Window, std::nullopt) << name;
    }
  }
}

}  // namespace
