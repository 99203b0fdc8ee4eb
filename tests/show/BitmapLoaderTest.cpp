// Where an entry's bytes come from and what a broken bitmap gets: the
// " Can not find: " line, never a read outside what was given.
#include "show/BitmapLoader.h"

#include "platform/gdi/Bitmap.h"
#include "platform/user/WindowDC.h"
#include "show/ShowMessages.h"
#include "show/ShowSession.h"
#include "tests/support/ShowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Writes the low byte first, without a bounds check: the four bytes from `at` must already be in
// the vector.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

class BitmapLoaderTest : public testsupport::ShowFixture {
 protected:
  // Loads the current entry as the show does; true when a bitmap came back.
  bool Load() {
    // Each load starts from an empty image and a cleared palette buffer of full size, so nothing
    // from an earlier case can pass for a result of this one.
    Show.Image = LoadedImage{};
    Show.Image.PaletteBuffer.assign(PALETTE_BUFFER_SIZE, 0);
    HDC dc = GetWindowDC(nullptr);
    HBITMAP bitmap = LoadImageBitmap(Show.Image, dc);
    ReleaseDC(nullptr, dc);
    return bitmap != nullptr;
  }
  // Returns the full path, so that a call can be assigned straight to a path setting. Writing the
  // same name again replaces the file of the case before.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    testsupport::WriteBytes(Dir.File(name), bytes);
    return Dir.File(name);
  }
};

// The program file is 500 bytes of filler, the bitmap, then a trailer of three bytes. A stored
// entry ends where the trailer starts, while the built-in picture runs from the end of the program
// image to the end of the file, so its size is bmp.size() + 3.
TEST_F(BitmapLoaderTest, TakesTheBytesFromTheFileTheSaverOrTheBuiltInPicture) {
  const auto bmp = testsupport::MakeBmp8(6, 4);
  // Stored entry 1 at 500. (Sized first: g++ 12 takes an insert at the end
  // of a fresh vector for an out-of-bounds copy.)
  std::vector<std::uint8_t> program(500 + bmp.size(), 0);
  std::copy(bmp.begin(), bmp.end(), program.begin() + 500);
  const std::size_t trailer = program.size();
  program.insert(program.end(), {'\r', '\n', 1});
  const std::string programPath = Write("program", program);
  TheStartupValues.ProgramPath = programPath;
  TheStartupValues.ProgramImageSize = 500;
  TheStartupValues.TrailerOffset = static_cast<std::int32_t>(trailer);

  struct Case {
    const char* Name;
    std::function<void()> Arrange;
    std::string Path;
    std::int64_t Offset;
    std::int64_t Size;
  };
  const std::string onDisk = Write("disk.bmp", bmp);
  const Case cases[] = {
      {"file", [&] { TheShowSettings.ImagePath = onDisk; }, onDisk, 0, static_cast<std::int64_t>(bmp.size())},
      {"stored", [&] {
         TheStartupValues.IsMadeSaver = true;
         TheShowSettings.Location = 500;
         TheImageList.Count = 1;
         TheImageList.Current = 1;  // the entry just parsed was the last
       }, programPath, 500, static_cast<std::int64_t>(bmp.size())},
      {"built in", [&] { TheShowSettings.UseBuiltInImage = true; }, programPath, 500,
       static_cast<std::int64_t>(program.size()) - 500},
  };
  for (const Case& c : cases) {
    // Undoes the case before, since Arrange changes globals. TheImageList keeps what the stored
    // case put there, which does not matter to the built-in case that follows with IsMadeSaver
    // false.
    TheShowSettings = ShowSettings{};
    TheStartupValues.IsMadeSaver = false;
    c.Arrange();
    const ImageSource source = ChooseImageSource();
    EXPECT_EQ(source.Path, c.Path) << c.Name;
    EXPECT_EQ(source.Offset, c.Offset) << c.Name;
    EXPECT_EQ(source.Size, c.Size) << c.Name;
  }
}

// Each case damages one thing in a sound 8 x 8 bitmap. The offsets count from the start of the
// file: 14 is biSize, 18 the width, 22 the height and 46 biClrUsed.
TEST_F(BitmapLoaderTest, BrokenBitmapsAreNotFoundAndNothingIsReadOutsideThem) {
  const auto good = testsupport::MakeBmp8(8, 8);
  struct Case {
    const char* Name;
    std::function<void(std::vector<std::uint8_t>&)> Break;
    bool Loads;
  };
  // A bad signature, a missing header or an unusable size refuses the bitmap. Wrong counts and
  // missing pixels do not: cutting 40 of the 64 pixel bytes leaves three whole rows, and the
  // bitmap still loads.
  const Case cases[] = {
      {"sound", [](auto&) {}, true},
      {"not BM", [](auto& b) { b[0] = 'M'; }, false},
      {"header only", [](auto& b) { b.resize(14); }, false},
      {"cut information header", [](auto& b) { b.resize(30); }, false},
      {"width 0", [](auto& b) { Put32(b, 18, 0); }, false},
      {"negative width", [](auto& b) { Put32(b, 18, static_cast<std::uint32_t>(-8)); }, false},
      {"height 0", [](auto& b) { Put32(b, 22, 0); }, false},
      {"top-down", [](auto& b) { Put32(b, 22, static_cast<std::uint32_t>(-8)); }, true},
      {"huge biClrUsed", [](auto& b) { Put32(b, 46, 0x7FFFFFFF); }, true},
      {"negative biClrUsed", [](auto& b) { Put32(b, 46, 0x80000000u); }, true},
      {"pixels cut short", [](auto& b) { b.resize(b.size() - 40); }, true},
      {"huge biSize", [](auto& b) { Put32(b, 14, 0x7FFFFFF0); }, true},  // no pixels: black
  };
  for (const Case& c : cases) {
    // A fresh copy, so that the damage of one case does not add to the next.
    auto bytes = good;
    c.Break(bytes);
    // The copy at the exact size lets the sanitizer see any read past it.
    TheShowSettings = ShowSettings{};
    TheShowSettings.ImagePath = Write("case.bmp", bytes);
    EXPECT_EQ(Load(), c.Loads) << c.Name;
    if (c.Loads) {
      // A header can claim a colour table far longer than the data. The pixel offset must still
      // stay within the bitmap's bytes; when it equals DibSize there are no pixel bytes left.
      EXPECT_LE(Show.Image.BitsOffset, Show.Image.DibSize) << c.Name;
    }
  }
}

// The extent of a stored entry comes from numbers that may not fit the file. Location and End give
// 14 bytes in the second case, just a file header, and -100 in the third; the last two reach past
// the end of the file.
TEST_F(BitmapLoaderTest, AStoredExtentThatCannotHoldABitmapIsNotFound) {
  const auto bmp = testsupport::MakeBmp8(6, 4);
  std::vector<std::uint8_t> program(500 + bmp.size(), 0);
  std::copy(bmp.begin(), bmp.end(), program.begin() + 500);
  TheStartupValues.ProgramPath = Write("program", program);
  TheStartupValues.IsMadeSaver = true;
  struct Case {
    const char* Name;
    std::int32_t Location;
    std::int32_t End;
  };
  const Case cases[] = {
      {"whole", 500, static_cast<std::int32_t>(program.size())},
      {"14 bytes", 500, 514},
      {"end before location", 500, 400},
      {"beyond the file", 500, static_cast<std::int32_t>(program.size()) + 100},
      {"location beyond the file", 900000, 900100},
  };
  for (const Case& c : cases) {
    TheShowSettings = ShowSettings{};
    // No such file is written. The bytes come from the program at Location, and this path supplies
    // the name in the message.
    TheShowSettings.ImagePath = "stored.bmp";
    TheShowSettings.Location = c.Location;
    TheImageList.Count = 1;
    // The entry is the last in the list, so its data ends at TrailerOffset, which the case sets to
    // its End.
    TheImageList.Current = 1;
    TheStartupValues.TrailerOffset = c.End;
    // Made a std::string to compare the characters; two const char pointers would compare
    // addresses.
    const bool whole = std::string(c.Name) == "whole";
    EXPECT_EQ(Load(), whole) << c.Name;
    if (!whole) {
      // Stops the test on an empty list, before the next line takes its first element.
      ASSERT_FALSE(ShowMessageLines(Show.Image).empty()) << c.Name;
      EXPECT_EQ(ShowMessageLines(Show.Image)[0].Text, " Can not find: stored.bmp!") << c.Name;
    }
  }
}

// ColourCount is capped at 256, but the pixels start after the whole table the header declares.
// The two sizes lie on either side of the pixel limit: 640 x 480 is 307200 pixels and 560 x 560 is
// 313600.
TEST_F(BitmapLoaderTest, PaletteCountsAndTheSizeRule) {
  struct Case {
    const char* Name;
    int Width;
    int Height;
    std::uint32_t ClrUsed;
    std::int32_t ColourCount;
    bool TooLarge;
  };
  const Case cases[] = {
      {"640 x 480", 640, 480, 0, 256, false},
      {"560 x 560", 560, 560, 0, 256, true},
      {"two colours in 8 bits", 8, 8, 2, 2, false},
      {"more than 256 entries", 8, 8, 300, 256, false},
  };
  for (const Case& c : cases) {
    auto bytes = testsupport::MakeBmp8(c.Width, c.Height);
    Put32(bytes, 46, c.ClrUsed);
    if (c.ClrUsed > 256) {
      // Room for the longer table, so the pixels lie after it.
      bytes.insert(bytes.begin() + 54 + 1024, (c.ClrUsed - 256) * 4, 0);
    }
    TheShowSettings = ShowSettings{};
    TheShowSettings.ImagePath = Write("case.bmp", bytes);
    ASSERT_TRUE(Load()) << c.Name;
    EXPECT_EQ(Show.Image.ColourCount, c.ColourCount) << c.Name;
    // Counted from the information header, without the 14 bytes of the file header: 1064 when
    // biClrUsed is 0, which stands for 256 entries, 48 for 2 and 1240 for 300.
    EXPECT_EQ(Show.Image.BitsOffset, 40u + 4u * (c.ClrUsed ? c.ClrUsed : 256u)) << c.Name;
    EXPECT_EQ(ExceedsPixelLimit(Show.Image), c.TooLarge) << c.Name;
  }
}

}  // namespace
