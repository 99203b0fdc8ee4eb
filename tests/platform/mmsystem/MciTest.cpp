// The "avivideo" device through mciSendCommand, on the virtual clock at
// the 55 ms quantum, with the test movies ffmpeg made: each frame's red is
// 5 x its number, its top half green 60 and its bottom half green 180.
#include "platform/mmsystem/Mci.h"

#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Objects.h"
#include "platform/kernel/Profile.h"
#include "platform/kernel/WindowsDirectory.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Window.h"
#include "platform/user/MessagePump.h"
#include "tests/support/PlatformFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WithoutFfmpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The spacing of timer ticks in milliseconds. The tests allow a frame or a notification to come
// this much late.
constexpr int QUANTUM = 55;

std::string Movie(const std::string& name) { return std::string(TEST_MOVIES) + "/" + name; }

// Passes a parameter block's address as the integer that mciSendCommand takes. The reference binds
// to no temporary, so the block is a variable of the caller that lives through the call.
template <class T>
DWORD_PTR P(T& parms) {
  return reinterpret_cast<DWORD_PTR>(&parms);
}

// Pixels are 0xRRGGBB. The top half of frame 1 is 0x053C78: red 5, green 60, blue 120.
int Red(std::uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }
int Green(std::uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFF); }
int Blue(std::uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

// One MM_MCINOTIFY as the pump saw it: Time is the virtual clock at that moment, Code comes from
// wParam and Device from lParam.
struct Notification {
  std::uint64_t Time = 0;
  WPARAM Code = 0;
  LPARAM Device = 0;
};

// Leaves everything to the default handling; notifications are noted by the watcher in PumpUntil,
// not here.
LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

// Gives each test a 320 x 240 screen covered by one visible parent window, and a Windows directory
// of its own. Open and Play send the commands, PumpUntil moves the virtual clock and collects
// notifications in Notes, and FrameAt reads from the screen which frame is showing.
class MciTest : public testsupport::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    ResetGdi();
    ResetMci();
    ScreenFramebuffer().Resize(320, 240);
    // The variable must be set before the reset below, so that the next look-up resolves to the
    // temporary directory and not to a cached one.
    windir_.emplace("GLIMMER_WINDIR", Dir.Path().string());
    ResetWindowsDirectory();
    WNDCLASS parentClass;
    parentClass.lpfnWndProc = ParentProc;
    parentClass.lpszClassName = "MciTestParent";
    RegisterClass(parentClass);
    // The popup sits at the screen's origin and has its size, so a point in a playback window at
    // the parent's corner has the same coordinates on the screen.
    Parent = CreateWindow("MciTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, 0, nullptr, nullptr);
  }
  void TearDown() override {
    ResetMci();
    // The override ends before the cached directory is dropped; in the other order a look-up in
    // between could cache the temporary directory again.
    windir_.reset();
    ResetWindowsDirectory();
    PlatformFixture::TearDown();
  }

  // Opens path as a visible child window of Parent and returns the command's result. The device
  // number is stored in id after a failure too, so callers must look at the result first.
  MCIERROR Open(const std::string& path, MCIDEVICEID* id) {
    MCI_ANIM_OPEN_PARMS open;
    open.lpstrDeviceType = "avivideo";
    open.lpstrElementName = path.c_str();
    open.dwStyle = WS_CHILD | WS_VISIBLE;
    open.hWndParent = Parent;
    // The device argument is 0 because no device exists yet. Each flag declares one filled field:
    // the type, the file name, the window style and the parent.
    const MCIERROR result =
        mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_ANIM_OPEN_WS | MCI_ANIM_OPEN_PARENT, P(open));
    *id = open.wDeviceID;
    return result;
  }
  // Starts a play and returns without waiting for it; the movie advances only as PumpUntil moves
  // the clock. The parent's handle goes into dwCallback as a number and names the window to
  // notify.
  MCIERROR Play(MCIDEVICEID id) {
    MCI_PLAY_PARMS play;
    play.dwCallback = HandleNumber(Parent);
    return mciSendCommand(id, MCI_PLAY, MCI_NOTIFY, P(play));
  }

  // Dispatches everything due up to end, noting the notifications that
  // reach the parent.
  void PumpUntil(std::uint64_t end) {
    // The end is a time on the virtual clock, not a duration: a test that wants two more seconds
    // passes Now() + 2000, and Now() alone delivers what is already due without moving time.
    PumpMessagesUntil(end, {.Watch = [this](const MSG& msg) {
                        if (msg.message == MM_MCINOTIFY && msg.hwnd == Parent) {
                          Notes.push_back({PlatformClock().Now(), msg.wParam, msg.lParam});
                        }
                      },
                      .ThroughEnd = true});
  }


  // The frame whose colour code shows at (x, y) of the screen, checked for
  // the top or bottom half's green.
  int FrameAt(int x, int y, bool topHalf, int tolerance) {
    const std::uint32_t pixel = ScreenFramebuffer().Pixel(x, y);
    EXPECT_NEAR(Green(pixel), topHalf ? 60 : 180, tolerance) << x << "," << y;
    EXPECT_NEAR(Blue(pixel), 120, tolerance) << x << "," << y;
    // Adding 2 before the division rounds to the nearest multiple of 5, so reds from 73 to 77 all
    // give frame 15.
    return (Red(pixel) + 2) / 5;
  }

  testsupport::TempDir Dir;
  HWND Parent = nullptr;
  // Grows in order of arrival over the whole test; a test that plays several movies in a loop
  // clears it before each.
  std::vector<Notification> Notes;

 private:
  // Optional, so that the override can begin after the base fixture's SetUp and end in TearDown
  // ahead of the cache reset.
  std::optional<testsupport::ScopedEnv> windir_;
};

struct Codec {
  const char* File;
  // The colour error the codec's compression may add: MS Video 1 leaves
  // blocks that change little as they were.
  int Tolerance;
};

// PlatformFixture already brings in testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class EachCodec : public MciTest, public ::testing::WithParamInterface<Codec> {};

TEST_P(EachCodec, PlaysEveryFrameOnTimeInItsWindowAndNotifiesAtTheEnd) {
  const std::string path = Movie(GetParam().File);
  // A movie that was not made skips its case instead of failing it.
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "ffmpeg made no " << GetParam().File;
  const int tolerance = GetParam().Tolerance;
  // One frame is 5 steps of red, so a colour error of 16 can shift the frame read by 3; the 1
  // added covers rounding. This gives 4 for a tolerance of 16, 2 for 6 and 1 for 0.
  const int frameTolerance = tolerance / 5 + 1;
  MCIDEVICEID id = 0;
  ASSERT_EQ(Open(path, &id), 0u);
  // The playback window is a child of the parent whose control number is the device number.
  HWND playback = GetDlgItem(Parent, id);
  ASSERT_NE(playback, nullptr);
  EXPECT_EQ(GetParent(playback), Parent);
  EXPECT_EQ(GetWindowStyle(playback), WS_CHILD | WS_VISIBLE);
  RECT client;
  GetClientRect(playback, &client);
  EXPECT_EQ(client, (RECT{0, 0, 160, 120}));
  MCI_ANIM_RECT_PARMS where;
  EXPECT_EQ(mciSendCommand(id, MCI_WHERE, MCI_WAIT | MCI_ANIM_WHERE_SOURCE, P(where)), 0u);
  EXPECT_EQ(where.rc, (RECT{0, 0, 160, 120}));

  PumpUntil(0);  // the window's first paint shows the first frame, right way up
  // One point in each half: a picture drawn upside down would swap the two greens and fail here.
  EXPECT_NEAR(FrameAt(40, 20, true, tolerance), 0, frameTolerance);
  EXPECT_NEAR(FrameAt(120, 100, false, tolerance), 0, frameTolerance);

  ASSERT_EQ(Play(id), 0u);
  for (std::uint64_t t : {500u, 1010u, 1700u}) {
    PumpUntil(t);
    // A frame shows at the first timer tick after its time.
    const int frame = FrameAt(80, 30, true, tolerance);
    // At 1010 ms the frame due is 1010 * 15 / 1000 = 15, but the last tick may have been up to 55
    // ms earlier, when it was 955 * 15 / 1000 = 14. Both are accepted, widened by the codec's
    // tolerance.
    EXPECT_GE(frame, static_cast<int>((t - QUANTUM) * 15 / 1000) - frameTolerance) << t;
    EXPECT_LE(frame, static_cast<int>(t * 15 / 1000) + frameTolerance) << t;
  }
  // The movie has 30 frames at 15 a second and so ends at 2000 ms. Pumping on to 3000 also shows
  // that no second notification follows.
  PumpUntil(3000);
  ASSERT_EQ(Notes.size(), 1u);
  EXPECT_EQ(Notes[0].Code, MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(Notes[0].Device, id);
  EXPECT_GE(Notes[0].Time, 2000u);
  EXPECT_LE(Notes[0].Time, 2000u + QUANTUM);
  EXPECT_NEAR(FrameAt(80, 100, false, tolerance), 29, frameTolerance);  // the last frame stays

  EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
  EXPECT_FALSE(IsWindow(playback));
  // The number went with the device, so a second close finds nothing to close.
  EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), MCIERR_INVALID_DEVICE_ID);
}

INSTANTIATE_TEST_SUITE_P(Codecs, EachCodec,
                         ::testing::Values(Codec{"pattern-rawvideo.avi", 0}, Codec{"pattern-msvideo1.avi", 16},
                                           Codec{"pattern-cinepak.avi", 16},
                                           // Today's containers, played by the same device.
                                           Codec{"pattern-h264.mp4", 6}, Codec{"pattern-vp9.webm", 6},
                                           Codec{"pattern-mkv.mkv", 6}, Codec{"pattern-mov.mov", 6}),
                         [](const auto& test) {
                           // Cuts off the eight characters of "pattern-" and the extension:
                           // pattern-h264.mp4 becomes h264. The hyphen has to go because
                           // GoogleTest allows only letters, digits and underscores in these
                           // names.
                           std::string name = test.param.File;
                           name = name.substr(8, name.find('.') - 8);
                           return name;
                         });

// Movies of odd widths in each container, with their sound. FFmpeg's
// converters write whole SIMD blocks, past the end of a frame of exactly
// the movie's size; only glibc's malloc checks see that (the sanitizers
// do not look inside FFmpeg), so scripts/test runs these in a Release
// build with MALLOC_CHECK_=3 as well, where an overrun aborts the test.
TEST_F(MciTest, MoviesOfOddWidthsInEveryContainerPlayWholeWithTheirSound) {
  // The sound's encoders take frames of their own sizes (AAC's is the
  // sine source's), and Opus 48,000 samples a second.
  constexpr const char* SOUND = "sample_rate=22050";
  // At 48,000 samples a second, 960 samples are 20 ms of sound.
  constexpr const char* OPUS = "sample_rate=48000:samples_per_frame=960";
  constexpr const char* VORBIS = "sample_rate=22050:samples_per_frame=64";
  const struct {
    const char* What;
    const char* Extension;
    const char* Options;  // the ffmpeg command's options for the output
    const char* Sound;    // the sine source's options
    int Rate;
    int Channels;
    bool EvenWidths;  // the encoder takes no odd width
  } containers[] = {
      {"MP4: H.264, AAC", "mp4", "-c:v libx264 -preset ultrafast -qp 0 -pix_fmt yuv420p -c:a aac -ac 2", SOUND, 22050, 2,
       true},
      {"MKV: H.264, Opus", "mkv", "-c:v libx264 -preset ultrafast -qp 0 -pix_fmt yuv420p -c:a libopus -ac 1", OPUS, 48000, 1,
       true},
      {"WebM: VP8, Vorbis", "webm", "-c:v libvpx -crf 4 -b:v 10M -c:a libvorbis -ac 1", VORBIS, 22050, 1, false},
      {"WebM: VP9, Opus", "webm", "-c:v libvpx-vp9 -deadline realtime -cpu-used 8 -lossless 1 -c:a libopus -ac 2", OPUS, 48000, 2,
       false},
      {"MOV: Motion JPEG, PCM", "mov", "-c:v mjpeg -pix_fmt yuvj422p -q:v 1 -c:a pcm_s16le -ac 1", SOUND, 22050, 1,
       false},
      {"AVI: raw, PCM", "avi", "-c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le -ac 2", SOUND, 22050, 2, false},
      {"AVI: Motion JPEG, 8-bit PCM", "avi", "-c:v mjpeg -pix_fmt yuvj420p -q:v 1 -c:a pcm_u8 -ac 1", SOUND, 22050, 1,
       false},
  };
  // The halves meet between rows 47 and 48.
  constexpr int HEIGHT = 96;
  constexpr int FRAMES = 6;  // 0.4 s at 15 frames a second, and as much sound
  Fake->HasSound = true;
  for (const auto& c : containers) {
    std::vector<int> widths;
    // For an encoder that takes even widths only, each width grows by one, so 129 becomes 130. The
    // largest is wider than the 320 pixel screen in both cases.
    for (int w : {129, 131, 161, 199, 257, 321}) widths.push_back(c.EvenWidths ? w + 1 : w);
    std::string graph;
    std::string outputs;
    for (int w : widths) {
      const std::string name = std::to_string(w);
      // One ffmpeg run makes the movies of all six widths: each adds a picture and a sound chain
      // to the graph, labelled v129 and a129 for width 129, and its own output file that maps the
      // two. The picture follows the pattern that FrameAt reads: red 5 x N, green by half, blue
      // 120.
      graph += (graph.empty() ? "" : ";") + std::string("color=c=black:size=") + name + "x" + std::to_string(HEIGHT) +
               ":rate=15:duration=0.4,format=rgb24,geq=r='5*N':g='if(lt(Y,H/2),60,180)':b=120[v" + name +
               "];sine=frequency=440:duration=0.4:" + c.Sound + "[a" + name + "]";
      outputs += " -map '[v" + name + "]' -map '[a" + name + "]' -threads 1 " + c.Options + " '" +
                 Dir.File(name + "." + c.Extension) + "'";
    }
    ASSERT_TRUE(testsupport::RunFfmpeg("-filter_complex_threads 1 -filter_complex \"" + graph + "\"" + outputs))
        << c.What;
    for (int w : widths) {
      // Both the notes and the sample count add up across plays, so they start afresh for each
      // movie.
      Notes.clear();
      Fake->SamplesQueued = 0;
      MCIDEVICEID id = 0;
      ASSERT_EQ(Open(Dir.File(std::to_string(w) + "." + c.Extension), &id), 0u) << c.What << " " << w;
      RECT client;
      GetClientRect(GetDlgItem(Parent, id), &client);
      EXPECT_EQ(client, (RECT{0, 0, w, HEIGHT})) << c.What;
      PumpUntil(PlatformClock().Now());
      // Each row in its place: the halves meet in the middle, from the first
      // column to the last but one on the screen (Motion JPEG blurs the
      // last column of an odd width).
      const int right = std::min(w, 320) - 2;
      for (int x : {0, right}) {
        EXPECT_NEAR(FrameAt(x, HEIGHT / 2 - 1, true, 16), 0, 1) << c.What << " " << w << " at " << x;
        EXPECT_NEAR(FrameAt(x, HEIGHT / 2, false, 16), 0, 1) << c.What << " " << w << " at " << x;
      }
      ASSERT_EQ(Play(id), 0u);
      // Two seconds leave ample time for a movie of 0.4 s, so the end notification must have come.
      PumpUntil(PlatformClock().Now() + 2000);
      ASSERT_EQ(Notes.size(), 1u) << c.What << " " << w;
      EXPECT_EQ(Notes[0].Code, MCI_NOTIFY_SUCCESSFUL) << c.What << " " << w;
      EXPECT_NEAR(FrameAt(right / 2, 5, true, 16), FRAMES - 1, 1) << c.What << " " << w;
      // The encoders pad the sound to their own frames.
      const std::size_t samples = static_cast<std::size_t>(c.Rate * FRAMES / 15 * c.Channels);
      EXPECT_GE(Fake->SamplesQueued, samples * 9 / 10) << c.What << " " << w;
      EXPECT_LE(Fake->SamplesQueued, samples * 3 / 2) << c.What << " " << w;
      EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
    }
  }
}

// The process's peak resident memory, in bytes, which ResetPeakMemory sets
// back to what is resident now.
std::int64_t PeakMemory() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The number follows the six characters of the label and is in units of 1024 bytes; stoll
    // skips the blanks before it and stops at the unit after it. If no line has the label, the
    // result is -1.
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  }
  return -1;
}
// Linux takes a 5 written to clear_refs as the request to reset the peak.
bool ResetPeakMemory() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

// A WebM whose header says 64 x 64 and one of whose key frames says
// 16,000 x 16,000: 256 megapixels, 384 MB decoded (its data is that of the
// 64 x 64 frame it was).
TEST_F(MciTest, AFrameOfMoreThanAHundredMegapixelsIsNeverAllocatedAndEndsThePlay) {
  // With a key frame at least every 10 frames, the 30 frames hold several. The second key frame is
  // expected at frame 10, which at 15 frames a second is 667 ms.
  ASSERT_TRUE(testsupport::RunFfmpeg("-f lavfi -i color=c=blue:size=64x64:rate=15:duration=2 -c:v libvpx -g 10 '" +
                                     Dir.File("small.webm") + "'"));
  const std::vector<std::uint8_t> small = testsupport::ReadBytes(Dir.File("small.webm"));
  // A VP8 key frame's start code, then its width and height, 16 bits each.
  std::vector<std::size_t> keys;
  // The bound leaves room for the three bytes of the start code and the four of the size, so the
  // overwrite below stays inside the file. The offset kept is that of the width.
  for (std::size_t i = 0; i + 7 <= small.size(); ++i) {
    if (small[i] == 0x9D && small[i + 1] == 0x01 && small[i + 2] == 0x2A) keys.push_back(i + 3);
  }
  ASSERT_GE(keys.size(), 2u);
  const struct {
    const char* What;
    std::size_t Key;
    MCIERROR Open;
  } cases[] = {
      {"the first frame", 0, MCIERR_AVI_TOO_LARGE},
      {"the frame at 667 ms", 1, 0},
  };
  for (const auto& c : cases) {
    // Each case starts from an unchanged copy, so only one key frame carries the huge size.
    std::vector<std::uint8_t> movie = small;
    // Width and height are stored low byte first: 16000 is 0x3E80, written as 80 3E. It is below
    // 16384, so the top two bits of each field, which VP8 uses for scaling, stay zero.
    const std::uint8_t huge[4] = {16000 & 0xFF, 16000 >> 8, 16000 & 0xFF, 16000 >> 8};
    std::copy(huge, huge + 4, movie.begin() + static_cast<std::ptrdiff_t>(keys[c.Key]));
    testsupport::WriteBytes(Dir.File("huge.webm"), movie);
    Notes.clear();
    // The peak is reset just before the open, so the difference below belongs to this case and not
    // to an earlier one.
    ASSERT_TRUE(ResetPeakMemory());
    const std::int64_t before = PeakMemory();
    MCIDEVICEID id = 0;
    // A huge first frame is refused at the open. In the second case the first frame is sound, so
    // the open succeeds and the failure comes during the play.
    const MCIERROR opened = Open(Dir.File("huge.webm"), &id);
    EXPECT_EQ(opened, c.Open) << c.What;
    if (opened == 0) {
      ASSERT_EQ(Play(id), 0u);
      PumpUntil(PlatformClock().Now() + 3000);
      // The play ends at the frame, as a failure, long before the movie's
      // end at 2 s; the frame before it stays.
      ASSERT_EQ(Notes.size(), 1u) << c.What;
      EXPECT_EQ(Notes[0].Code, MCI_NOTIFY_FAILURE) << c.What;
      EXPECT_GE(Notes[0].Time, 600u) << c.What;
      EXPECT_LE(Notes[0].Time, 667u + QUANTUM) << c.What;
      EXPECT_NEAR(Blue(ScreenFramebuffer().Pixel(32, 32)), 255, 8) << c.What;
      EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
    } else {
      EXPECT_EQ(GetDlgItem(Parent, 1), nullptr) << c.What;
    }
    // The limit is 64 MiB, far below the 384 MB a decoded frame would take.
    EXPECT_LT(PeakMemory() - before, 64 << 20) << c.What;
  }
}

TEST_F(MciTest, ASeekToStartShowsTheFirstFrameAndStopOrCloseEndsAPlay) {
  MCIDEVICEID id = 0;
  ASSERT_EQ(Open(Movie("pattern-rawvideo.avi"), &id), 0u);
  ASSERT_EQ(Play(id), 0u);
  PumpUntil(2500);
  ASSERT_EQ(Notes.size(), 1u);
  MCI_SEEK_PARMS seek;
  ASSERT_EQ(mciSendCommand(id, MCI_SEEK, MCI_SEEK_TO_START, P(seek)), 0u);
  // Nothing is pumped between the seek and this look at the screen, so the seek itself must have
  // drawn the frame. Raw video has no colour error, hence the tolerance of 0.
  EXPECT_EQ(FrameAt(10, 10, true, 0), 0);

  // A play again runs the whole length; a stop ends it where it is.
  ASSERT_EQ(Play(id), 0u);
  // The play began at 2500, so one second later frame 15 is due, give or take one for the tick.
  PumpUntil(3500);
  ASSERT_EQ(mciSendCommand(id, MCI_STOP, 0, 0), 0u);
  // The clock does not move here; the call only delivers the notification that the stop left in
  // the queue.
  PumpUntil(3500);
  ASSERT_EQ(Notes.size(), 2u);
  EXPECT_EQ(Notes[1].Code, MCI_NOTIFY_ABORTED);
  const int stoppedAt = FrameAt(10, 10, true, 0);
  EXPECT_NEAR(stoppedAt, 15, 1);
  // Left alone, the play would have ended at about 4500. Nothing arrives and the picture does not
  // change by 6000, so the stop was final.
  PumpUntil(6000);
  EXPECT_EQ(Notes.size(), 2u);
  EXPECT_EQ(FrameAt(10, 10, true, 0), stoppedAt);

  // A close drops a pending notification.
  ASSERT_EQ(Play(id), 0u);
  PumpUntil(6200);
  ASSERT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
  // This play began at 6000 and would have ended near 8000. Pumping past that shows that neither a
  // success nor an abort is reported after the close.
  PumpUntil(9000);
  EXPECT_EQ(Notes.size(), 2u);
}

TEST_F(MciTest, ZoomByTwoInWinIniDoublesTheWindowAndTheFrame) {
  const struct {
    const char* Value;
    // Only the value 1 doubles; 0, 2 and a missing entry all leave the movie at its own size.
    int Zoom;
  } cases[] = {{"1", 2}, {"0", 1}, {"2", 1}, {nullptr, 1}};
  for (const auto& c : cases) {
    // Written before each open, into the temporary Windows directory. The null value of the last
    // case removes the entry that the case before it left.
    WriteProfileString("MCIAVI", "ZoomBy2", c.Value);
    MCIDEVICEID id = 0;
    ASSERT_EQ(Open(Movie("pattern-rawvideo.avi"), &id), 0u);
    RECT client;
    GetClientRect(GetDlgItem(Parent, id), &client);
    EXPECT_EQ(client, (RECT{0, 0, 160 * c.Zoom, 120 * c.Zoom})) << (c.Value ? c.Value : "missing");
    MCI_ANIM_RECT_PARMS where;
    // The source is the movie's own picture and ignores the zoom; the destination is the area it
    // is drawn to and follows it.
    ASSERT_EQ(mciSendCommand(id, MCI_WHERE, MCI_ANIM_WHERE_SOURCE, P(where)), 0u);
    EXPECT_EQ(where.rc, (RECT{0, 0, 160, 120}));
    ASSERT_EQ(mciSendCommand(id, MCI_WHERE, MCI_ANIM_WHERE_DESTINATION, P(where)), 0u);
    EXPECT_EQ(where.rc, (RECT{0, 0, 160 * c.Zoom, 120 * c.Zoom}));
    // Delivers the window's first paint without moving the clock, so that there are pixels to look
    // at.
    PumpUntil(PlatformClock().Now());
    // The bottom half starts at row 60 of the movie.
    EXPECT_EQ(Green(ScreenFramebuffer().Pixel(100, 60 * c.Zoom - 1)), 60);
    EXPECT_EQ(Green(ScreenFramebuffer().Pixel(100, 60 * c.Zoom)), 180);
    ASSERT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
  }
}

TEST_F(MciTest, CommandsCheckTheirDeviceFlagsAndParameterBlock) {
  MCIDEVICEID id = 0;
  ASSERT_EQ(Open(Movie("pattern-rawvideo.avi"), &id), 0u);
  const std::string file = Movie("pattern-rawvideo.avi");
  // Opens with any type, file, flags and parent, so that each case can spoil one of them and leave
  // the rest good.
  auto open = [&](const char* type, const char* element, DWORD flags, HWND parent) {
    MCI_ANIM_OPEN_PARMS parms;
    parms.lpstrDeviceType = type;
    parms.lpstrElementName = element;
    parms.dwStyle = WS_CHILD | WS_VISIBLE;
    parms.hWndParent = parent;
    return mciSendCommand(0, MCI_OPEN, flags, P(parms));
  };
  constexpr DWORD ALL = MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_ANIM_OPEN_WS | MCI_ANIM_OPEN_PARENT;
  MCI_ANIM_RECT_PARMS rect;
  MCI_SEEK_PARMS seek;
  MCI_PLAY_PARMS play;
  // The commands are stored as functions and run only in the loop below. They capture the device
  // number and the blocks by reference, so these must outlive the table.
  const struct {
    const char* What;
    std::function<MCIERROR()> Command;
    MCIERROR Expected;
  } cases[] = {
      {"a play on no device", [&] { return mciSendCommand(id + 1, MCI_PLAY, 0, P(play)); }, MCIERR_INVALID_DEVICE_ID},
      {"a where on device 0", [&] { return mciSendCommand(0, MCI_WHERE, MCI_ANIM_WHERE_SOURCE, P(rect)); },
       MCIERR_INVALID_DEVICE_ID},
      {"an unknown command", [&] { return mciSendCommand(id, 0x0814, 0, 0); }, MCIERR_UNRECOGNIZED_COMMAND},
      {"another device type", [&] { return open("waveaudio", file.c_str(), ALL, Parent); }, MCIERR_INVALID_DEVICE_NAME},
      {"no device type", [&] { return open("avivideo", file.c_str(), ALL & ~MCI_OPEN_TYPE, Parent); },
       MCIERR_INVALID_DEVICE_NAME},
      {"no file", [&] { return open("AVIVideo", nullptr, ALL, Parent); }, MCIERR_FILENAME_REQUIRED},
      {"no open block", [&] { return mciSendCommand(0, MCI_OPEN, ALL, 0); }, MCIERR_NULL_PARAMETER_BLOCK},
      {"a parent that is no window", [&] { return open("avivideo", file.c_str(), ALL, HandleFromNumber<HWND>(77)); },
       MCIERR_AVI_NO_WINDOW},
      {"a child without parent", [&] { return open("avivideo", file.c_str(), ALL & ~MCI_ANIM_OPEN_PARENT, nullptr); },
       MCIERR_AVI_NO_WINDOW},
      {"a where of nothing", [&] { return mciSendCommand(id, MCI_WHERE, MCI_WAIT, P(rect)); }, MCIERR_MISSING_PARAMETER},
      {"a where without block", [&] { return mciSendCommand(id, MCI_WHERE, MCI_ANIM_WHERE_SOURCE, 0); },
       MCIERR_NULL_PARAMETER_BLOCK},
      {"a seek to nowhere", [&] { return mciSendCommand(id, MCI_SEEK, 0, P(seek)); }, MCIERR_MISSING_PARAMETER},
      {"a seek to both ends",
       [&] { return mciSendCommand(id, MCI_SEEK, MCI_SEEK_TO_START | MCI_SEEK_TO_END, P(seek)); },
       MCIERR_FLAGS_NOT_COMPATIBLE},
      {"a play that waits", [&] { return mciSendCommand(id, MCI_PLAY, MCI_WAIT, P(play)); }, MCIERR_UNSUPPORTED_FUNCTION},
      {"a notified play without block", [&] { return mciSendCommand(id, MCI_PLAY, MCI_NOTIFY, 0); },
       MCIERR_NULL_PARAMETER_BLOCK},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Command(), c.Expected) << c.What;
  // None of them left a second playback window or disturbed the open one.
  EXPECT_EQ(GetDlgItem(Parent, id + 1), nullptr);
  EXPECT_EQ(mciSendCommand(id, MCI_WHERE, MCI_ANIM_WHERE_SOURCE, P(rect)), 0u);
}

TEST_F(MciTest, FilesThatAreNoPlayableMovieAreRefusedWithTheirOwnText) {
  const auto pattern = testsupport::ReadBytes(Movie("pattern-rawvideo.avi"));
  auto unknownCodec = testsupport::ReadBytes(Movie("pattern-msvideo1.avi"));
  // An AVI names its codec in the stream header and again in the format, so each occurrence is
  // replaced. The new code has the same four bytes of length, which keeps all chunk sizes right.
  for (std::size_t i = 0; i + 4 <= unknownCodec.size(); ++i) {
    if (std::memcmp(&unknownCodec[i], "MSVC", 4) == 0) std::memcpy(&unknownCodec[i], "QQQQ", 4);
  }
  // The RIFF size of 4 covers just the "AVI " that follows, so the header is consistent in itself
  // but holds no chunks.
  const std::vector<std::uint8_t> headerOnly = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '};
  const struct {
    const char* What;
    std::optional<std::vector<std::uint8_t>> Bytes;  // none: no file at all
    MCIERROR Expected;
  } cases[] = {
      {"no such file", std::nullopt, MCIERR_FILE_NOT_FOUND},
      {"an empty file", std::vector<std::uint8_t>{}, MCIERR_INVALID_FILE},
      {"a bitmap", testsupport::MakeBmp8(8, 8), MCIERR_INVALID_FILE},
      {"the first half of a movie", std::vector<std::uint8_t>(pattern.begin(), pattern.begin() + pattern.size() / 2),
       MCIERR_AVI_DAMAGED},
      {"a RIFF header and nothing else", headerOnly, MCIERR_AVI_DAMAGED},
      {"an unknown compression", unknownCodec, MCIERR_AVI_NO_DECOMPRESSOR},
  };
  std::vector<std::string> texts;
  for (const auto& c : cases) {
    const std::string path = Dir.File("bad.avi");
    // The cases share one path. Without the removal, the case that has no file could find one left
    // there.
    std::filesystem::remove(path);
    if (c.Bytes) testsupport::WriteBytes(path, *c.Bytes);
    MCIDEVICEID id = 0;
    EXPECT_EQ(Open(path, &id), c.Expected) << c.What;
    // A refused open must leave no playback window behind.
    EXPECT_EQ(GetDlgItem(Parent, 1), nullptr) << c.What;
    char text[100] = {};
    EXPECT_TRUE(mciGetErrorString(c.Expected, text, sizeof text));
    texts.push_back(text);
  }
  // Each failure has its own words, not a general "error".
  std::sort(texts.begin(), texts.end());
  // Six cases give four different results, since two are invalid files and two are damaged movies.
  // The sort above is needed because unique only drops equal neighbours.
  EXPECT_EQ(std::unique(texts.begin(), texts.end()) - texts.begin(), 4);
}

TEST_F(MciTest, WithoutFfmpegAMovieCannotBePlayedAndAMissingOneIsStillNotFound) {
  MCIDEVICEID id = 0;
  {
    // Ends with this block, so the open after it finds FFmpeg again.
    testsupport::WithoutFfmpeg without;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Open(Movie("pattern-rawvideo.avi"), &id), MCIERR_AVI_NO_DECOMPRESSOR);
    EXPECT_EQ(Open(Movie("pattern-msvideo1.avi"), &id), MCIERR_AVI_NO_DECOMPRESSOR);
    // A missing file is reported as such even now, so its absence has to be noticed before the
    // lack of FFmpeg is.
    EXPECT_EQ(Open(Dir.File("gone.avi"), &id), MCIERR_FILE_NOT_FOUND);
    EXPECT_EQ(GetDlgItem(Parent, 1), nullptr);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("glimmer: FFmpeg is not available: "), 0u) << errors;
    // Three opens failed but only one line was printed: the message is given once, not once for
    // each movie.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
  // The earlier failure must not stick: the same movie opens as soon as FFmpeg is back.
  EXPECT_EQ(Open(Movie("pattern-rawvideo.avi"), &id), 0u);
  EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

TEST_F(MciTest, EveryResultHasATextThatFitsAHundredCharacterBuffer) {
  // Success, number 0, has a text as well. A length below 100 leaves room for the final zero in a
  // buffer of 100.
  for (MCIERROR error : {0u, MCIERR_INVALID_DEVICE_ID, MCIERR_UNRECOGNIZED_COMMAND, MCIERR_INVALID_DEVICE_NAME,
                         MCIERR_OUT_OF_MEMORY, MCIERR_MISSING_PARAMETER, MCIERR_UNSUPPORTED_FUNCTION,
                         MCIERR_FILE_NOT_FOUND, MCIERR_FLAGS_NOT_COMPATIBLE, MCIERR_INVALID_FILE,
                         MCIERR_NULL_PARAMETER_BLOCK, MCIERR_FILENAME_REQUIRED, MCIERR_AVI_NO_DECOMPRESSOR,
                         MCIERR_AVI_DAMAGED, MCIERR_AVI_NO_WINDOW, MCIERR_AVI_TOO_LARGE}) {
    char text[200] = {};
    EXPECT_TRUE(mciGetErrorString(error, text, sizeof text)) << error;
    EXPECT_GT(std::strlen(text), 10u) << error;
    EXPECT_LT(std::strlen(text), 100u) << error;
  }
  // Eight bytes hold seven characters and the final zero, so the text is cut to fit and the call
  // still succeeds.
  char cut[8];
  EXPECT_TRUE(mciGetErrorString(MCIERR_AVI_DAMAGED, cut, sizeof cut));
  EXPECT_STREQ(cut, "The mov");
  // Starts out non-empty, so that the check below shows the call clearing the buffer for an
  // unknown number.
  char none[20] = "x";
  EXPECT_FALSE(mciGetErrorString(9999, none, sizeof none));
  EXPECT_STREQ(none, "");
}

}  // namespace
