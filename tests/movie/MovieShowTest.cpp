// Movie entries in whole saver runs in the test, on the virtual clock at
// the 55 ms quantum. movie-3s.avi is 80 x 60, 3 s at 15 frames a second;
// a frame's red is 5 x its number, its top half green 60 and its bottom
// half green 180.
#include "movie/MovieState.h"
#include "movie/StoredMovie.h"
#include "platform/kernel/EndSignals.h"
#include "platform/kernel/Profile.h"
#include "platform/user/Input.h"
#include "platform/mmsystem/Mci.h"
#include "platform/owl/TApplication.h"
#include "saver/SlideShowWindow.h"
#include "saverfile/ImageTrailer.h"
#include "saverfile/ParseEntry.h"
#include "startup/MainWindows.h"
#include "startup/ProgramEntry.h"
#include "tests/support/SaverRunFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Used as the tolerance in the timing checks: the clock moves in steps of this size, so something
// due between two ticks is seen up to one quantum late.
constexpr std::uint64_t QUANTUM = 55;
constexpr std::uint32_t BLUE = 0x0000FF;

std::string Movie(const std::string& name) { return std::string(TEST_MOVIES) + "/" + name; }

// Pixels are 0xRRGGBB, so red sits in bits 16 to 23 and green in bits 8 to 15: 0x008000 gives red
// 0 and green 128.
int Red(std::uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }
int Green(std::uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFF); }

InputEvent Key() {
  InputEvent key;
  key.VirtualKey = 'Q';
  return key;
}

// A test first fills the list with AddEntry or MakeSaver, then calls StartMovieSaver and moves the
// clock with Pump. The saver's state is global, so TearDown has to undo it for the next test.
class MovieShowTest : public testsupport::SaverRunFixture {
 protected:
  void SetUp() override {
    SaverRunFixture::SetUp();
    ResetMci();
    // The directory is made before TMPDIR names it. Lying inside the test's own directory, it
    // holds no other program's files for TempMovies to count.
    std::filesystem::create_directory(TempPath());
    tmpdir_.emplace("TMPDIR", TempPath());
  }
  void TearDown() override {
    // A test that leaves at a failed ASSERT has not reached its own EndSaver, so it is called here
    // as well. It comes first, while the temporary directory and TMPDIR still stand.
    EndSaver();
    ResetMci();
    ResetMovieRecords();
    tmpdir_.reset();
    SaverRunFixture::TearDown();
  }

  std::string TempPath() const { return Dir.File("tmp"); }
  std::string Bmp(const std::string& name) {
    testsupport::WriteBytes(Dir.File(name), testsupport::MakeBmp8(20, 20));
    return Dir.File(name);
  }
  // Starts the saver on the list's current entry.
  void StartMovieSaver() {
    // The entry must be parsed before the start, and so must already be in the list with Current
    // pointing at it.
    ParseCurrentEntry();
    StartSaver();
  }
  // Dispatches until the clock reaches end or the saver has gone, noting
  // when each play ended; true when the saver has gone.
  bool Pump(std::uint64_t end) {
    // The end is a time on the virtual clock, not a duration: Pump(1000) followed by Pump(1500)
    // runs 500 ms more. PlayEnds takes every MM_MCINOTIFY, whatever result the message carries.
    return PumpUntil(end, {.Watch = [this](const MSG& msg) {
                       if (msg.message == MM_MCINOTIFY) PlayEnds.push_back(PlatformClock().Now());
                     }});
  }

  std::vector<std::string> TempMovies() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(TempPath())) {
      const std::string name = entry.path().filename().string();
      // Only names beginning with GM count as copies. The directory is read in no fixed order, so
      // comparing two results is sound only while there is at most one copy.
      if (name.rfind("GM", 0) == 0) names.push_back(entry.path().string());
    }
    return names;
  }
  // The settings alone are not enough: after a failed open IsMovie is still true while the frame
  // window is hidden. The null check comes before the window is asked.
  bool MovieShown() const {
    return TheShowSettings.IsMovie && TheMovieState.FrameWindow != nullptr &&
           IsWindowVisible(TheMovieState.FrameWindow);
  }
  // A made saver of its own: a stand-in program image, then each stored
  // file; the list is the trailer's lines. texts[k] gets Location of bytes[k].
  void MakeSaver(const std::vector<std::string>& texts, const std::vector<std::vector<std::uint8_t>>& files) {
    std::vector<std::uint8_t> program(1000, 0);
    for (std::size_t k = 0; k < texts.size(); ++k) {
      // The offset is taken before the file is appended, so it is where that file will begin. The
      // first starts at 1000, the second at 1000 plus the first one's size; after an empty file
      // both offsets are the same.
      AddEntry(TrailerLine(texts[k], static_cast<std::int32_t>(program.size())));
      program.insert(program.end(), files[k].begin(), files[k].end());
    }
    testsupport::WriteBytes(Dir.File("SAVER.SCR"), program);
    TheStartupValues.IsMadeSaver = true;
    TheStartupValues.ProgramPath = Dir.File("SAVER.SCR");
    // By now the size is the offset just past the last stored file. No trailer is written there,
    // since the list was filled directly.
    TheStartupValues.TrailerOffset = static_cast<std::int32_t>(program.size());
    TheImageList.Current = 1;
  }

  std::vector<std::uint64_t> PlayEnds;

 private:
  std::optional<testsupport::ScopedEnv> tmpdir_;
};

// A play that has begun is finished, and another follows only if the seconds have not passed by
// then. With 3 s a play, 4 seconds need two plays (6 s) and 10 need four (12 s); 0 still gives
// one.
struct Repeats {
  int Seconds;
  int Plays;
};

class MovieRepeats : public MovieShowTest, public ::testing::WithParamInterface<Repeats> {};

TEST_P(MovieRepeats, AMoviePlaysAgainUntilItsSecondsHavePassedThenTheNextEntryFollows) {
  const Repeats r = GetParam();
  AddEntry(Movie("movie-3s.avi") + ",0,0,255," + std::to_string(r.Seconds) + ",0");
  AddEntry(Bmp("next.bmp") + ",255,255,255,5,10,,Centered");
  StartMovieSaver();
  const std::uint64_t last = 3000u * static_cast<std::uint64_t>(r.Plays);
  Pump(last - 500);
  EXPECT_TRUE(MovieShown());
  Pump(last + 1000);
  // Each play ends at the first tick after the movie's 3 s.
  ASSERT_EQ(PlayEnds.size(), static_cast<std::size_t>(r.Plays));
  // Each play starts at the tick that ended the one before, so the lateness adds up. The fourth
  // play may end anywhere from 12000 to 12220 ms.
  for (std::size_t k = 0; k < PlayEnds.size(); ++k) {
    EXPECT_GE(PlayEnds[k], 3000u * (k + 1)) << k;
    EXPECT_LE(PlayEnds[k], 3000u * (k + 1) + QUANTUM * (k + 1)) << k;
  }
  EXPECT_EQ(TheShowSettings.ImagePath, Dir.File("next.bmp"));
  EXPECT_EQ(TheMovieState.Frame, nullptr);
  EndSaver();
}

INSTANTIATE_TEST_SUITE_P(Seconds, MovieRepeats, ::testing::Values(Repeats{0, 1}, Repeats{4, 2}, Repeats{10, 4}),
                         [](const auto& test) {
                           return "Seconds" + std::to_string(test.param.Seconds) + "Plays" +
                                  std::to_string(test.param.Plays);
                         });

struct Zoom {
  const char* ZoomBy2;  // null: no key
  int Factor;
};

class MovieZoom : public MovieShowTest, public ::testing::WithParamInterface<Zoom> {};

TEST_P(MovieZoom, MidPlayAMovieFrameIsCentredOnTheEntrysBackground) {
  // Written before the saver starts, so that the setting is in place when the movie is opened.
  if (GetParam().ZoomBy2) WriteProfileString("MCIAVI", "ZoomBy2", GetParam().ZoomBy2);
  AddEntry(Movie("movie-3s.avi") + ",0,0,255,0,0");
  StartMovieSaver();
  // 1.5 s at 15 frames a second falls at frame 22, whose red is 110. The tolerance of 5 below
  // admits one frame earlier or later.
  Pump(1500);
  const int f = GetParam().Factor;
  const int w = 80 * f;
  const int h = 60 * f;
  // The screen is 640 x 480, so its centre is (320, 240). At factor 1 the movie starts at (280,
  // 210), at factor 2 at (240, 180).
  const int x = 320 - w / 2;
  const int y = 240 - h / 2;
  // The frame of about 1.5 s, right way up, and the background round it.
  EXPECT_NEAR(Red(ScreenPixel(x, y)), 5 * 22, 5);
  EXPECT_EQ(Green(ScreenPixel(x, y)), 60);
  EXPECT_EQ(Green(ScreenPixel(x + w - 1, y + h - 1)), 180);
  // The last row of the top half and the first of the bottom half, 239 and 240 at either factor. A
  // frame upside down would swap the greens.
  EXPECT_EQ(Green(ScreenPixel(x + w - 1, y + h / 2 - 1)), 60);
  EXPECT_EQ(Green(ScreenPixel(x, y + h / 2)), 180);
  // One point just outside each edge, then two corners of the screen. At factor 1 the first is
  // (279, 210), so a frame one pixel too wide or shifted left is caught.
  for (auto [px, py] : {std::pair{x - 1, y}, {x, y - 1}, {x + w, y + h - 1}, {x + w - 1, y + h}, {0, 0}, {639, 479}}) {
    EXPECT_EQ(ScreenPixel(px, py), BLUE) << px << "," << py;
  }
  char video[20] = {};
  GetProfileString("MCIAVI", "DefaultVideo", "", video, sizeof video);
  EXPECT_STREQ(video, "WIndow");
  EndSaver();
}

// Of these values only "1" doubles the size; "2" counts as no zoom, just like "0" or a missing
// key.
INSTANTIATE_TEST_SUITE_P(ZoomBy2, MovieZoom,
                         ::testing::Values(Zoom{nullptr, 1}, Zoom{"0", 1}, Zoom{"1", 2}, Zoom{"2", 1}),
                         [](const auto& test) {
                           return std::string(test.param.ZoomBy2 ? test.param.ZoomBy2 : "Missing");
                         });

TEST_F(MovieShowTest, AStoredMovieIsCopiedOnceARunAndTheCopyGoesWithTheSaver) {
  const auto movie = testsupport::ReadBytes(Movie("movie-3s.avi"));
  MakeSaver({"MOVIE.AVI,0,0,255,0,0", "PICTURE.BMP,255,0,0,1,10,,Centered"}, {movie, testsupport::MakeBmp8(20, 20)});
  StartMovieSaver();
  Pump(1000);
  ASSERT_TRUE(MovieShown());
  const std::vector<std::string> first = TempMovies();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(TheShowSettings.ImagePath, first[0]);
  EXPECT_EQ(TheMovieState.TempMovieNames[1], first[0]);
  // The picture lies directly behind the movie in the program, so a copy of the wrong length would
  // differ here.
  EXPECT_EQ(testsupport::ReadBytes(first[0]), movie);

  // The picture, then the movie again from the same copy.
  std::uint64_t t = 1000;
  while (MovieShown() && t < 8000) Pump(t += 100);
  while (!MovieShown() && t < 15000) Pump(t += 100);
  // The loops wait for the movie to go and then to return. The limit of 15000 makes a movie that
  // never returns fail here rather than hang the test.
  ASSERT_TRUE(MovieShown());
  EXPECT_EQ(TempMovies(), first);
  EXPECT_EQ(TheShowSettings.ImagePath, first[0]);

  Fake->Add(t + 100, Key());
  EXPECT_TRUE(Pump(t + 1000));
  EndSaver();
  EXPECT_TRUE(TempMovies().empty());
  EXPECT_TRUE(TheMovieState.TempMovieNames[1].empty());
}

// SIGTERM, SIGINT or SIGHUP while a large stored movie is copied out ends
// the program there (in a process of its own), with the part copied gone.
TEST_F(MovieShowTest, AnEndingSignalDuringTheCopyOfAStoredMovieEndsTheProgramAndLeavesNoCopy) {
  // In this style the child process starts the test program afresh and runs this test up to the
  // EXPECT_EXIT statement, so the set-up above it happens there too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // 67,108,864 bytes. They need not be a movie, as the test only copies them and plays nothing.
  MakeSaver({"MOVIE.AVI,0,0,255,0,0"}, {std::vector<std::uint8_t>(std::size_t{64} << 20, 'm')});
  ParseCurrentEntry();
  // The handlers go in before the signal is raised, because SIGTERM's default action would kill
  // the process without an exit code. A copy that runs to its end leads to exit code 1, so 0 means
  // the program ended before that.
  EXPECT_EXIT(
      {
        InstallEndSignals();
        std::raise(SIGTERM);
        ExtractStoredMovie();
        std::fputs("the copy went on to its end", stderr);
        std::exit(1);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_TRUE(TempMovies().empty());
}

class TodaysContainers : public MovieShowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TodaysContainers, AStoredMovieIsCopiedWithItsEndingAndPlaysCentred) {
  const std::string name = GetParam();
  if (!std::filesystem::exists(Movie(name))) GTEST_SKIP() << "ffmpeg made no " << name;
  // The entry's name is in capitals: the copy keeps the ending as written.
  std::string ending = name.substr(name.find('.'));
  // The parameter is an unsigned char because std::toupper is undefined for negative values other
  // than EOF.
  std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::toupper(c); });
  MakeSaver({"CLIP" + ending + ",0,0,255,0,0"}, {testsupport::ReadBytes(Movie(name))});
  StartMovieSaver();
  Pump(1000);
  ASSERT_TRUE(MovieShown());
  const std::vector<std::string> copies = TempMovies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(copies[0].ends_with(ending)) << copies[0];
  // The 160 x 120 frame, centred: its halves' greens, on the blue.
  EXPECT_NEAR(Green(ScreenPixel(320, 200)), 60, 12);
  // The frame covers 240..399 x 180..299 and its halves meet at row 240, so rows 200 and 280 are
  // well inside them. The tolerance of 12 leaves room for colours altered by lossy coding.
  EXPECT_NEAR(Green(ScreenPixel(320, 280)), 180, 12);
  EXPECT_EQ(ScreenPixel(200, 240), BLUE);
  Fake->Add(1100, Key());
  EXPECT_TRUE(Pump(2000));
  EndSaver();
  EXPECT_TRUE(TempMovies().empty());
}

INSTANTIATE_TEST_SUITE_P(Containers, TodaysContainers,
                         ::testing::Values("pattern-h264.mp4", "pattern-vp9.webm", "pattern-mkv.mkv", "pattern-mov.mov"),
                         [](const auto& test) {
                           const std::string file = test.param;
                           // Drops the eight characters of "pattern-" and the ending, since a test
                           // name may not hold a hyphen or a dot: "pattern-vp9.webm" becomes
                           // "vp9".
                           return file.substr(8, file.find('.') - 8);
                         });

TEST_F(MovieShowTest, AKeyDuringTheMovieStopsItClearsToTheBackgroundAndEndsTheRun) {
  AddEntry(Movie("movie-3s.avi") + ",0,128,0,0,0");
  // Counted before the run and compared after it, so a GDI object or device context left behind
  // shows up as a difference.
  const std::size_t objects = GdiLiveObjectCount();
  const std::size_t dcs = GdiLiveDCCount();
  Fake->Add(1500, Key());
  EXPECT_EQ(RunPasses(), 0);
  EXPECT_LT(PlatformClock().Now(), 1500u + 2 * QUANTUM);
  EXPECT_EQ(ScreenPixel(320, 240), 0x008000u);
  EXPECT_EQ(TheMovieState.Frame, nullptr);
  MCI_ANIM_RECT_PARMS where;
  // A query about the device after the run: the invalid-device answer shows that it was closed.
  EXPECT_EQ(mciSendCommand(TheMovieState.MovieDevice, MCI_WHERE, MCI_ANIM_WHERE_SOURCE, reinterpret_cast<DWORD_PTR>(&where)),
            MCIERR_INVALID_DEVICE_ID);
  EXPECT_EQ(GdiLiveObjectCount(), objects);
  EXPECT_EQ(GdiLiveDCCount(), dcs);
  EXPECT_EQ(CountTopLevelWindows(), 0);
}

TEST_F(MovieShowTest, MovingTheMouseOverTheMovieAloneEndsNothing) {
  AddEntry(Movie("movie-3s.avi") + ",0,0,255,0,0");
  const auto move = testsupport::MouseMove;
  // The movie lies at 280..359 x 210..269; the pointer starts on it.
  SetCursorPos(320, 240);
  Fake->Add(500, move(300, 230));
  Fake->Add(700, move(340, 260));
  Fake->Add(900, move(290, 250));
  Fake->Add(2000, move(100, 100));  // swallowed, as the saver's first real move
  Fake->Add(2200, move(110, 110));
  EXPECT_EQ(RunPasses(), 0);
  // Ending no earlier than 2200 shows that none of the four earlier moves ended the run. It is
  // also before the first play's end at 3 s, so the movie is still on.
  EXPECT_GE(PlatformClock().Now(), 2200u);
  EXPECT_LT(PlatformClock().Now(), 2200u + 2 * QUANTUM);
}

enum class Bad { NotAvi, Truncated, UnknownCodec, Missing, EmptyStored };

struct BadMovie {
  const char* Name;
  Bad Kind;
  MCIERROR Error;
};

class BadMovies : public MovieShowTest, public ::testing::WithParamInterface<BadMovie> {};

TEST_P(BadMovies, ShowAnMciErrorBoxAndTheShowStaysOnTheEntry) {
  const std::string entry = ",0,0,255,2,0";
  const std::string next = Bmp("next.bmp") + ",255,255,255,1,10,,Centered";
  const std::string path = Dir.File("bad.avi");
  switch (GetParam().Kind) {
    case Bad::NotAvi:
      testsupport::WriteBytes(path, testsupport::MakeBmp8(8, 8));
      break;
    case Bad::Truncated: {
      const auto movie = testsupport::ReadBytes(Movie("movie-3s.avi"));
      testsupport::WriteBytes(path, std::vector<std::uint8_t>(movie.begin(), movie.begin() + movie.size() / 2));
      break;
    }
    case Bad::UnknownCodec: {
      auto movie = testsupport::ReadBytes(Movie("pattern-msvideo1.avi"));
      // Every occurrence is replaced, because an AVI names its codec in more than one header
      // field. The new code is just as long, so sizes and offsets in the file still hold.
      for (std::size_t i = 0; i + 4 <= movie.size(); ++i) {
        if (std::memcmp(&movie[i], "MSVC", 4) == 0) std::memcpy(&movie[i], "QQQQ", 4);
      }
      testsupport::WriteBytes(path, movie);
      break;
    }
    case Bad::Missing:
      break;
    case Bad::EmptyStored:
      MakeSaver({"MOVIE.AVI" + entry, "NEXT.BMP,255,255,255,1,10,,Centered"}, {{}, testsupport::MakeBmp8(20, 20)});
      break;
  }
  // MakeSaver has already put both entries of the stored case in the list.
  if (GetParam().Kind != Bad::EmptyStored) {
    AddEntry(path + entry);
    AddEntry(next);
  }
  char text[100] = {};
  mciGetErrorString(GetParam().Error, text, sizeof text);

  // The error box waits for its OK: Return closes it.
  InputEvent ok;
  ok.VirtualKey = VK_RETURN;
  // Queued before the start, as the test cannot add input while the box is waiting.
  Fake->Add(1000, ok);
  testing::internal::CaptureStderr();
  StartMovieSaver();
  // Well past the entry's 2 seconds and the closing of the box at 1000, so a show that moved on
  // would have done so by now.
  Pump(5000);
  const std::string said = testing::internal::GetCapturedStderr();
  std::size_t boxes = 0;
  // Counts how often the message was written; a second box for the same entry would make it two.
  for (std::size_t at = said.find(text); at != std::string::npos; at = said.find(text, at + 1)) ++boxes;
  EXPECT_EQ(boxes, 1u) << said;
  EXPECT_TRUE(TheShowSettings.IsMovie);
  // Current is already 2 although the settings are still the movie's.
  EXPECT_EQ(TheImageList.Current, 2);
  ASSERT_NE(TheMovieState.FrameWindow, nullptr);
  EXPECT_FALSE(IsWindowVisible(TheMovieState.FrameWindow));
  EXPECT_EQ(ScreenPixel(320, 240), BLUE);

  Fake->Add(5100, Key());
  EXPECT_TRUE(Pump(6000));
  EndSaver();
  EXPECT_TRUE(TempMovies().empty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadMovies,
                         ::testing::Values(BadMovie{"NotAnAvi", Bad::NotAvi, MCIERR_INVALID_FILE},
                                           BadMovie{"Truncated", Bad::Truncated, MCIERR_AVI_DAMAGED},
                                           BadMovie{"UnknownCodec", Bad::UnknownCodec, MCIERR_AVI_NO_DECOMPRESSOR},
                                           BadMovie{"Missing", Bad::Missing, MCIERR_FILE_NOT_FOUND},
                                           BadMovie{"ZeroLengthStored", Bad::EmptyStored, MCIERR_INVALID_FILE}),
                         [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
