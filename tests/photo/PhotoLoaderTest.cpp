// The bitmap loader taking photos: chosen by the first bytes, whatever the
// name; shown as a 24-bit bitmap, fitted, upright and centred on the
// entry's background; read from a made saver's stored files; refused as a
// bad bitmap when damaged, or when FFmpeg is not there.
#include "show/BitmapLoader.h"

#include "platform/owl/TWindow.h"
#include "platform/user/WindowDC.h"
#include "render/Random.h"
#include "show/EffectFrames.h"
#include "show/PhotoPrefetch.h"
#include "saverfile/ParseEntry.h"
#include "show/ShowMessages.h"
#include "show/ShowSession.h"
#include "show/SlideShowStep.h"
#include "tests/support/ShowFixture.h"
#include "tests/support/WithoutFfmpeg.h"

#include "render/EffectLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Photo(const std::string& name) { return testsupport::ReadBytes(std::string(TEST_PHOTOS) + "/" + name); }

std::array<int, 3> Rgb(std::uint32_t pixel) {
  return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
          static_cast<int>(pixel & 0xFF)};
}

bool Near(std::array<int, 3> a, std::array<int, 3> b) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(a[i] - b[i]) > 40) return false;
  }
  return true;
}

class PhotoLoaderTest : public testsupport::ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    SetSeedSource([] { return 7u; });
  }
  void TearDown() override {
    SetSeedSource(nullptr);
    ShowFixture::TearDown();
  }
  std::string Write(const std::string& name, const Bytes& bytes) {
    testsupport::WriteBytes(Dir.File(name), bytes);
    return Dir.File(name);
  }
  std::int32_t HeaderField(std::size_t at) const {
    std::int32_t v = 0;
    std::memcpy(&v, Show.Image.ImageBlock.data() + at, 4);
    return v;
  }
};

TEST_F(PhotoLoaderTest, TheFirstBytesDecideNotTheName) {
  const Bytes jpeg = Photo("quad.jpg");
  const struct {
    const char* Name;
    Bytes File;
    bool Read;
    int BitCount, Width, Height;
  } cases[] = {
      {"photo.bmp", Photo("quad.jpg"), true, 24, 64, 32},
      {"picture.jpg", testsupport::MakeBmp8(6, 4), true, 8, 6, 4},
      {"picture.png", Photo("quad.png"), true, 24, 64, 32},
      {"cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() * 2 / 3)), false, 0, 0, 0},
      {"text.jpg", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'p', 'h', 'o', 't', 'o', 's', '!', '!', '!'}, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Show.Image = LoadedImage{};
    ASSERT_EQ(ReadImageFile(Show.Image, Write(c.Name, c.File)), c.Read) << c.Name;
    if (!c.Read) continue;
    EXPECT_EQ(Show.Image.BitCount, c.BitCount) << c.Name;
    EXPECT_EQ(HeaderField(4), c.Width) << c.Name;
    EXPECT_EQ(HeaderField(8), c.Height) << c.Name;
    EXPECT_FALSE(ExceedsPixelLimit(Show.Image)) << c.Name;
  }
}

TEST_F(PhotoLoaderTest, AStoredPhotoIsReadFromTheSaverWithTheFilesAfterIt) {
  // A stored JPEG at 500, a stored bitmap after it, then the trailer.
  const Bytes jpeg = Photo("quad.jpg");
  const Bytes bmp = testsupport::MakeBmp8(4, 4);
  Bytes program(500, 0);
  program.insert(program.end(), jpeg.begin(), jpeg.end());
  program.insert(program.end(), bmp.begin(), bmp.end());
  const std::string path = Write("program", program);
  ASSERT_TRUE(ReadImage(Show.Image, {path, 500, static_cast<std::int64_t>(program.size()) - 500}));
  EXPECT_EQ(Show.Image.BitCount, 24);
  EXPECT_EQ(HeaderField(4), 64);
}

TEST_F(PhotoLoaderTest, TheNextEntrysPhotoIsDecodedAheadForItsOwnBackgroundOnly) {
  const Bytes quad = Photo("quad.jpg");
  const std::string jpeg = Write("next.jpg", quad);
  const std::string bmp = Write("next.bmp", testsupport::MakeBmp8(4, 4));
  const std::string cut = Write("cut.jpg", Bytes(quad.begin(), quad.begin() + static_cast<std::ptrdiff_t>(quad.size() / 2)));
  AddEntry(bmp + ",0,0,0,10,10,,Floating");
  AddEntry(jpeg + ",0,0,128,10,10,,Floating");
  AddEntry(cut + ",0,0,0,10,10,,Floating");
  ParseCurrentEntry();  // the first entry shows; the second is next

  // The second entry's photo, for its own dark-blue background.
  PrefetchNextEntryPhoto();
  EXPECT_EQ(TheImageList.Current, 2) << "the show's own records are left as they were";
  EXPECT_EQ(TheShowSettings.BackColor.Blue, 0);
  ParseCurrentEntry();
  const ImageSource second = ChooseImageSource();
  const PhotoTarget target = PhotoTargetOfShow();
  EXPECT_EQ(target.BackBlue, 128);
  Bytes direct;
  ASSERT_EQ(DecodePhoto(quad.data(), quad.size(), target, &direct), PhotoError::None);
  Bytes ahead;
  PhotoError error = PhotoError::NoMemory;
  ASSERT_TRUE(TakePrefetchedPhoto(second, target, &ahead, &error));
  EXPECT_EQ(error, PhotoError::None);
  EXPECT_EQ(ahead, direct);
  EXPECT_FALSE(TakePrefetchedPhoto(second, target, &ahead, &error)) << "taken once";

  // Kept for another background, it is not taken: the entry decodes itself.
  PhotoTarget black = target;
  black.BackBlue = 0;
  PrefetchPhoto(second, black);
  EXPECT_FALSE(TakePrefetchedPhoto(second, target, &ahead, &error));
  // The entry's start takes it when it fits, and reads the same picture.
  PrefetchPhoto(second, target);
  Show.Image = LoadedImage{};
  ASSERT_TRUE(ReadImage(Show.Image, second));
  EXPECT_EQ(Show.Image.ImageBlock, direct);
  EXPECT_FALSE(TakePrefetchedPhoto(second, target, &ahead, &error)) << "the start took it";

  // A damaged photo ends as damaged; a bitmap is left to the entry's start.
  PrefetchNextEntryPhoto();  // the third entry
  ParseCurrentEntry();
  PhotoError damaged = PhotoError::None;
  ASSERT_TRUE(TakePrefetchedPhoto(ChooseImageSource(), PhotoTargetOfShow(), &ahead, &damaged));
  EXPECT_NE(damaged, PhotoError::None);
  PrefetchNextEntryPhoto();  // the first entry, a bitmap
  ParseCurrentEntry();
  EXPECT_FALSE(TakePrefetchedPhoto(ChooseImageSource(), PhotoTargetOfShow(), &ahead, &error));
}

TEST_F(PhotoLoaderTest, ATurnedPhotoShowsUprightFittedAndCentredOnItsBackground) {
  // wide.jpg, 3000 x 2000, with orientation 6: 320 x 480 on the 640 x 480
  // screen, red at its top left and yellow at its top right.
  Bytes file = Photo("wide.jpg");
  const Bytes segment = {0xFF, 0xE1, 0,    34,   'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,
                         1,    0,    0x12, 0x01, 3,   0,   1,   0,   0, 0, 6,   0,   0,  0, 0, 0, 0, 0};
  file.insert(file.begin() + 2, segment.begin(), segment.end());
  testsupport::ScreenWindow window;
  ASSERT_TRUE(window.Create());
  TheShowSettings = ShowSettings{};
  TheShowSettings.ImagePath = Write("turned.jpg", file);
  TheShowSettings.BackColor = {0, 0, 128};
  TheShowSettings.Centered = true;
  TheShowSettings.Flip = TheShowSettings.Twirl = TheShowSettings.Invert = false;
  Show.Image.PaletteBuffer.assign(PALETTE_BUFFER_SIZE, 0);
  StartImageEntry(Show, window.HWindow);
  ASSERT_FALSE(Show.Image.NotFound);
  ASSERT_FALSE(Show.Image.TooLarge);
  StartEffect(Show, window.HWindow, Show.State.EffectToStart);
  StepShow(Show, window.HWindow);
  PumpUntil(0);
  EXPECT_TRUE(Near(Rgb(ScreenPixel(160 + 80, 120)), {255, 0, 0}));
  EXPECT_TRUE(Near(Rgb(ScreenPixel(160 + 240, 120)), {255, 255, 0}));
  EXPECT_TRUE(Near(Rgb(ScreenPixel(160 + 80, 360)), {0, 0, 255}));
  EXPECT_TRUE(Near(Rgb(ScreenPixel(160 + 240, 360)), {0, 255, 0}));
  EXPECT_EQ(Rgb(ScreenPixel(60, 240)), (std::array<int, 3>{0, 0, 128}));
  EXPECT_EQ(Rgb(ScreenPixel(600, 240)), (std::array<int, 3>{0, 0, 128}));
  EndImageEntry(window.HWindow);
}

// On a 1920 x 1080 screen a photo is fitted to the screen at its full
// resolution, centred, and stays wholly on it as it drifts; a small photo
// keeps its own size; a bitmap keeps the pixel limit and its line.
TEST_F(PhotoLoaderTest, APhotoFillsTheScreenASmallOneIsNotEnlargedABitmapKeepsThePixelLimit) {
  ScreenFramebuffer().Resize(1920, 1080);
  testsupport::ScreenWindow window(1920, 1080);
  ASSERT_TRUE(window.Create());
  const std::array<int, 3> back{0, 0, 128};
  const struct {
    const char* Name;
    Bytes File;
    int Left, Top, Width, Height;  // where the picture shows; 0 wide: too large
  } cases[] = {
      {"large.jpg", Photo("large.jpg"), 240, 0, 1440, 1080},
      {"small.jpg", Photo("small.jpg"), 810, 440, 300, 200},
      {"large.bmp", testsupport::MakeBmp8(800, 600), 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TheShowSettings = ShowSettings{};
    TheShowSettings.ImagePath = Write(c.Name, c.File);
    TheShowSettings.BackColor = {static_cast<std::int16_t>(back[0]), static_cast<std::int16_t>(back[1]),
                                 static_cast<std::int16_t>(back[2])};
    TheShowSettings.Flip = TheShowSettings.Twirl = TheShowSettings.Invert = false;
    Show.Image = LoadedImage{};
    Show.Image.PaletteBuffer.assign(PALETTE_BUFFER_SIZE, 0);
    StartImageEntry(Show, window.HWindow);
    ASSERT_FALSE(Show.Image.NotFound) << c.Name;
    EXPECT_EQ(Show.Image.TooLarge, c.Width == 0) << c.Name;
    StartEffect(Show, window.HWindow, Show.State.EffectToStart);
    StepShow(Show, window.HWindow);
    PumpUntil(0);
    if (c.Width == 0) {
      const auto lines = ShowMessageLines(Show.Image);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0].Text, " Bitmap is too large.  Height multiplied by width can not exceed 200,000");
      EndImageEntry(window.HWindow);
      continue;
    }
    const int right = c.Left + c.Width - 1;
    const int bottom = c.Top + c.Height - 1;
    EXPECT_TRUE(Near(Rgb(ScreenPixel(c.Left, c.Top)), {255, 255, 0})) << c.Name;
    EXPECT_TRUE(Near(Rgb(ScreenPixel(right, bottom)), {0, 0, 255})) << c.Name;
    EXPECT_EQ(Rgb(ScreenPixel(c.Left - 1, c.Top + c.Height / 4)), back) << c.Name;
    EXPECT_EQ(Rgb(ScreenPixel(right + 1, c.Top + c.Height / 4)), back) << c.Name;
    if (c.Top > 0) {
      EXPECT_EQ(Rgb(ScreenPixel(c.Left + c.Width / 4, c.Top - 1)), back) << c.Name;
      EXPECT_EQ(Rgb(ScreenPixel(c.Left + c.Width / 4, bottom + 1)), back) << c.Name;
    }
    // Drifting up and down, the picture as high as the screen keeps its
    // top and bottom rows on it.
    Show.State.StepY = 2;
    for (int step = 0; step < 3 && c.Top == 0; ++step) {
      StepShow(Show, window.HWindow);
      PumpUntil(0);
      const int x = Show.State.CellX + 2 + c.Width / 4;
      EXPECT_TRUE(Near(Rgb(ScreenPixel(x, c.Top)), {255, 255, 0})) << c.Name << " step " << step;
      EXPECT_TRUE(Near(Rgb(ScreenPixel(x, bottom)), {255, 0, 0})) << c.Name << " step " << step;
    }
    EndImageEntry(window.HWindow);
  }
}

// The frames of a photo's effects are kept for its whole entry: with more
// effects the photo is fitted smaller, so they stay within their budget;
// with one it still fills a 1920x1080 screen's height.
TEST_F(PhotoLoaderTest, APhotoWithEffectsIsFittedSoItsFramesStayWithinTheirBudget) {
  ScreenFramebuffer().Resize(1920, 1080);
  testsupport::ScreenWindow window(1920, 1080);
  ASSERT_TRUE(window.Create());
  const std::string path = Write("large.jpg", Photo("large.jpg"));
  for (int effects = 0; effects <= 6; ++effects) {
    TheShowSettings = ShowSettings{};
    TheShowSettings.ImagePath = path;
    bool* flags[] = {&TheShowSettings.Flip,    &TheShowSettings.Twirl, &TheShowSettings.Invert,
                     &TheShowSettings.FadeOut, &TheShowSettings.Wipe,  &TheShowSettings.DropOut};
    for (int i = 0; i < 6; ++i) *flags[i] = i < effects;
    Show.Image = LoadedImage{};
    Show.Image.PaletteBuffer.assign(PALETTE_BUFFER_SIZE, 0);
    StartImageEntry(Show, window.HWindow);
    ASSERT_FALSE(Show.Image.NotFound) << effects;
    // The block's information header: its width and height.
    std::int32_t width = 0, height = 0;
    ASSERT_GE(Show.Image.ImageBlock.size(), 12u);
    std::memcpy(&width, Show.Image.ImageBlock.data() + 4, 4);
    std::memcpy(&height, Show.Image.ImageBlock.data() + 8, 4);
    height = std::abs(height);
    const std::int64_t most = MaxPhotoPixelsForEffects(effects, 1920 * 1080);
    if (effects <= 1) {
      EXPECT_EQ(std::make_pair(width, height), std::make_pair(1440, 1080)) << effects;
    } else {
      EXPECT_LE(std::int64_t{width} * height, most) << effects;
      EXPECT_GE(std::int64_t{width + 2} * (height + 2), most) << effects;
      // The frames and the buffers they are computed in, within 60 MB.
      EXPECT_LE(std::int64_t{width} * height * 3 * 9 * effects, std::int64_t{60} << 20) << effects;
      EXPECT_NEAR(width * 3.0 / 4.0, height, 1.5) << effects;
    }
    EndImageEntry(window.HWindow);
  }
}

TEST_F(PhotoLoaderTest, WithoutFfmpegAPhotoIsNotFoundOnceSaidAndABitmapStillShows) {
  testsupport::ScreenWindow window;
  ASSERT_TRUE(window.Create());
  const struct {
    const char* Name;
    Bytes File;
    bool Shown;
  } cases[] = {
      {"quad.jpg", Photo("quad.jpg"), false},
      {"quad.png", Photo("quad.png"), false},
      {"eight.bmp", testsupport::MakeBmp8(6, 4), true},
  };
  std::string errors;
  {
    testsupport::WithoutFfmpeg without;
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
      TheShowSettings = ShowSettings{};
      TheShowSettings.ImagePath = Write(c.Name, c.File);
      Show.Image = LoadedImage{};
      Show.Image.PaletteBuffer.assign(PALETTE_BUFFER_SIZE, 0);
      StartImageEntry(Show, window.HWindow);
      EXPECT_EQ(Show.Image.NotFound, !c.Shown) << c.Name;
      const auto lines = ShowMessageLines(Show.Image);
      if (!c.Shown) {
        EXPECT_EQ(lines.empty() ? "" : lines[0].Text, " Can not find: " + Dir.File(c.Name) + "!") << c.Name;
      }
      EndImageEntry(window.HWindow);
    }
    errors = testing::internal::GetCapturedStderr();
  }
  // Said once for the run, not once a picture.
  EXPECT_EQ(errors.find("glimmer: FFmpeg is not available: "), 0u) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  // The same photo decodes once FFmpeg is there.
  Show.Image = LoadedImage{};
  EXPECT_TRUE(ReadImageFile(Show.Image, Dir.File("quad.jpg")));
  EXPECT_EQ(Show.Image.BitCount, 24);
}

}  // namespace
