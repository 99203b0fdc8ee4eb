// Which files can be entries: by the path's commas and the first bytes.
#include "saverfile/EntryFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace {

// Runs CheckEntryFile over a table of files in a temporary directory and compares status, kind and
// error. The directory's own path must hold no comma, or the cases that expect Usable would get
// PathHasComma instead.
TEST(EntryFileTest, APictureOrAMovieWithoutACommaInItsPathIsAnEntry) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir.File("folder"));
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so the
  // check has to recognize it before an ordinary open or the test would hang.
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  // The lambda keeps the byte buffer alive while both iterators are taken from it. Building the
  // string from a range keeps the zero bytes inside the bitmap.
  const std::string bmp = [] {
    const auto bytes = testsupport::MakeBmp8(3, 2);
    return std::string(bytes.begin(), bytes.end());
  }();
  const struct {
    const char* Name;
    const char* Content;  // null: the file is not written
    // The bytes to write. A plain literal ends at its first zero byte, so the JPEG case is 4 bytes
    // long and short.avi 5; cases that need bytes after a zero give the length explicitly.
    std::string Data;
    EntryFileStatus Status;
    EntryFileKind Kind;
    // The errno of a failed access; it stays 0 when the file was examined and turned down.
    int Error;
  } cases[] = {
      {"pic.bmp", "", bmp, EntryFileStatus::Usable, EntryFileKind::Bitmap, 0},
      {"clip.avi", "", std::string("RIFF\x10\0\0\0AVI LIST", 16), EntryFileStatus::Usable, EntryFileKind::Movie, 0},
      // The kind comes from the bytes, not from the name.
      {"named.txt", "", bmp, EntryFileStatus::Usable, EntryFileKind::Bitmap, 0},
      {"photo.bmp", "", "\xFF\xD8\xFF\xE0\0\x10JFIF", EntryFileStatus::Usable, EntryFileKind::Bitmap, 0},
      {"photo.png", "", "\x89PNG\r\n\x1A\n\0\0", EntryFileStatus::Usable, EntryFileKind::Bitmap, 0},
      {"photo.webp", "", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), EntryFileStatus::Usable, EntryFileKind::Bitmap, 0},
      {"clip.mp4", "", std::string("\0\0\0 ftypisom", 12), EntryFileStatus::Usable, EntryFileKind::Movie, 0},
      {"clip.webm", "", "\x1A\x45\xDF\xA3\x9F\x42\x86\x81", EntryFileStatus::Usable, EntryFileKind::Movie, 0},
      {"fake.jpg", "", "\xFF\xD8 not a JPEG", EntryFileStatus::NotPictureOrMovie, EntryFileKind::None, 0},
      {"co,mma.bmp", "", bmp, EntryFileStatus::PathHasComma, EntryFileKind::None, 0},
      {"empty.bmp", "", "", EntryFileStatus::Empty, EntryFileKind::None, 0},
      {"text.bmp", "", "just some text", EntryFileStatus::NotPictureOrMovie, EntryFileKind::None, 0},
      {"one-byte.bmp", "", "B", EntryFileStatus::NotPictureOrMovie, EntryFileKind::None, 0},
      {"sound.avi", "", std::string("RIFF\x10\0\0\0WAVEfmt ", 16), EntryFileStatus::NotPictureOrMovie, EntryFileKind::None, 0},
      {"short.avi", "", "RIFF\x10\0\0", EntryFileStatus::NotPictureOrMovie, EntryFileKind::None, 0},
      {"folder", nullptr, "", EntryFileStatus::NotAFile, EntryFileKind::None, 0},
      {"fifo", nullptr, "", EntryFileStatus::NotAFile, EntryFileKind::None, 0},
      {"missing.bmp", nullptr, "", EntryFileStatus::Unreadable, EntryFileKind::None, ENOENT},
  };
  for (const auto& c : cases) {
    if (c.Content != nullptr) testsupport::WriteText(dir.File(c.Name), c.Data);
    const EntryFileCheck check = CheckEntryFile(dir.File(c.Name));
    EXPECT_EQ(check.Status, c.Status) << c.Name;
    EXPECT_EQ(check.Kind, c.Kind) << c.Name;
    EXPECT_EQ(check.Error, c.Error) << c.Name;
  }
  EXPECT_TRUE(PathFitsEntry(dir.File("pic.bmp")));
  // No such file is made here: the comma in the text settles the answer.
  EXPECT_FALSE(PathFitsEntry("/pics/co,mma.bmp"));
}

}  // namespace
