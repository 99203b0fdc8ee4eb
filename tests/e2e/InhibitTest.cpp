// The desktop's saver held off by a saver run by hand, under the name
// "Glimmer", and let go at its end; never by a host's saver. The test runs
// a D-Bus session bus of its own with a stand-in for the desktop's
// org.freedesktop.ScreenSaver service, and glimmer on an X server (run
// under tests/support/OnXServer.sh; elsewhere skipped).
#include "tests/support/TestSupport.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The expected list in the test spells this value out as "UnInhibit 41", so the two must change
// together.
constexpr dbus_uint32_t COOKIE = 41;

// A session bus (dbus-daemon) for the test alone.
class SessionBus {
 public:
  // Starts the daemon with its standard output on a pipe and blocks until it has printed its
  // address line. If the pipe, the fork or the exec fails, the address stays empty, which the test
  // asserts against. --nofork keeps pid_ the daemon itself, so the destructor's signal reaches it.
  SessionBus() {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    char buffer[512] = {};
    std::size_t got = 0;
    // One byte at a time up to the newline, leaving the last byte of the buffer for the
    // terminator. End of file also stops it: with the parent's write end closed, a child that
    // exits early ends the read.
    while (got < sizeof buffer - 1) {
      const ssize_t n = ::read(out[0], buffer + got, 1);
      if (n <= 0 || buffer[got] == '\n') break;
      ++got;
    }
    buffer[got] = 0;
    ::close(out[0]);
    address_ = buffer;
  }
  ~SessionBus() {
    // The check matters: kill with a pid of -1 would signal every process the user may signal.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
};

// Answers org.freedesktop.ScreenSaver's Inhibit with COOKIE and notes
// every call, until stopped.
class ScreenSaverService {
 public:
  explicit ScreenSaverService(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    // A private connection, because the destructor closes it, which libdbus does not allow for a
    // shared one.
    connection_ = dbus_connection_open_private(address.c_str(), &error);
    // The bus wants a client registered before it asks for a name. Without queueing, a name
    // already taken fails here, and ready_ stays false with no thread started.
    if (connection_ == nullptr || !dbus_bus_register(connection_, &error) ||
        dbus_bus_request_name(connection_, "org.freedesktop.ScreenSaver", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
      dbus_error_free(&error);
      return;
    }
    ready_ = true;
    thread_ = std::thread([this] { Serve(); });
  }
  ~ScreenSaverService() {
    // The thread must be joined before the connection it reads is closed. It notices stop_ after a
    // wait of at most about 20 ms.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (connection_ != nullptr) {
      dbus_connection_close(connection_);
      dbus_connection_unref(connection_);
    }
  }
  bool Ready() const { return ready_; }
  // Returns a copy made under the lock, since the serving thread may still be appending.
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

 private:
  void Serve() {
    while (!stop_) {
      dbus_connection_read_write(connection_, 20);
      // One read can bring in several messages, so the queue is drained before the next wait.
      while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
        Answer(message);
        dbus_message_unref(message);
      }
    }
  }

  void Answer(DBusMessage* message) {
    // The interface may be null, which std::string cannot take. Signals from the bus itself also
    // end here, unanswered.
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL ||
        std::string(dbus_message_get_interface(message) ? dbus_message_get_interface(message) : "") !=
            "org.freedesktop.ScreenSaver") {
      return;
    }
    const std::string member = dbus_message_get_member(message);
    std::string call = member;
    DBusMessage* reply = dbus_message_new_method_return(message);
    if (member == "Inhibit") {
      const char* app = "";
      const char* reason = "";
      dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &app, DBUS_TYPE_STRING, &reason, DBUS_TYPE_INVALID);
      // The strings belong to the message, so they are copied before Serve releases it.
      call += std::string(" ") + app + " / " + reason;
      const dbus_uint32_t cookie = COOKIE;
      dbus_message_append_args(reply, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
    } else if (member == "UnInhibit") {
      dbus_uint32_t cookie = 0;
      dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
      call += " " + std::to_string(cookie);
    }
    // Sending only queues the reply; the flush writes it out for a caller that may be waiting.
    dbus_connection_send(connection_, reply, nullptr);
    dbus_connection_flush(connection_);
    dbus_message_unref(reply);
    // Activity pings are no news.
    if (member == "SimulateActivity") return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Any other member is noted by its bare name, so an unexpected call fails the comparison.
    calls_.push_back(call);
  }

  DBusConnection* connection_ = nullptr;
  bool ready_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> calls_;
};

TEST(InhibitTest, ASaverRunByHandHoldsTheDesktopsSaverOffAsGlimmerAndAHostsSaverNever) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X server";
  if (std::system("command -v dbus-daemon >/dev/null") != 0) GTEST_SKIP() << "dbus-daemon is not installed";
  SessionBus bus;
  ASSERT_FALSE(bus.Address().empty());
  struct Case {
    const char* Argument;
    std::vector<std::string> Expected;
  };
  // The empty list demands that a host's saver makes no call but activity pings.
  const Case cases[] = {
      {"/s", {"Inhibit Glimmer / Glimmer is showing its screen saver", "UnInhibit 41"}},
      {"--root", {}},
  };
  for (const Case& c : cases) {
    // A new service for each case starts with no calls noted; the last one's connection is closed
    // by then, giving up the name.
    ScreenSaverService service(bus.Address());
    ASSERT_TRUE(service.Ready());
    testsupport::TempDir dir;
    testsupport::WriteText(dir.File("script.txt"), "at 800 stop\n");
    const std::string command = "cd '" + dir.Path().string() + "' && DBUS_SESSION_BUS_ADDRESS='" + bus.Address() +
                                "' GLIMMER_BACKEND=sdl GLIMMER_SCRIPT=script.txt GLIMMER_WINDIR=windows "
                                "XDG_RUNTIME_DIR='" + dir.Path().string() + "' ASAN_OPTIONS=detect_leaks=0 "
                                "timeout 60 '" GLIMMER_EXECUTABLE "' " + c.Argument + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << c.Argument;
    // What the run sent has arrived before the program ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(service.Calls(), c.Expected) << c.Argument;
  }
}

}  // namespace
