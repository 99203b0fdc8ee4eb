/*
 * Checks the matching of file names against masks, and the extension taken from a name or mask,
 * with one table of plain strings for each.
 */
#include "platform/commdlg/FileMask.h"

#include <gtest/gtest.h>

namespace {

TEST(FileMaskTest, MatchesLikeDosWithoutRegardToCase) {
  struct Case {
    const char* Name;
    const char* Mask;
    bool Matches;
  };
  // The row of "abcabd" needs a star that retries: "ab" fits at the start but "c" is not "d", so
  // the match must resume at the second "ab". "*.*" takes names without a dot, "*." takes only
  // those.
  const Case cases[] = {
      {"LAKE.BMP", "*.bmp", true},       {"lake.bmp", "*.BMP", true},      {"lake.bmp.bak", "*.bmp", false},
      {"lake.bmp", "*.avi", false},      {"movie.avi", "*.bmp;*.avi", true}, {"movie.avi", "*.bmp; *.avi", true},
      {"readme", "*.*", true},           {"a.b.c", "*.*", true},           {"readme", "*.", true},
      {"readme.txt", "*.", false},       {"lake.bmp", "l?ke.*", true},     {"lake.bmp", "l?e.*", false},
      {"lake.bmp", "*", true},           {"lake.bmp", "lake.bmp", true},   {"lake.bmp", "", false},
      {"abcabd", "*abd", true},          {"abcab", "*abd", false},
      // Hidden names only for a mask that begins with a dot.
      {".hidden.bmp", "*.bmp", false},   {".hidden.bmp", "*.*", false},   {".hidden.bmp", ".*", true},
      {".hidden.bmp", ".*.BMP", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(commdlg::MatchesFileMask(c.Name, c.Mask), c.Matches) << c.Name << " against " << c.Mask;
  }
}

TEST(FileMaskTest, ExtensionOfANameOrMask) {
  struct Case {
    const char* Text;
    const char* Extension;
  };
  // A leading dot starts a hidden name, not an extension, and a list of masks answers for its
  // first.
  const Case cases[] = {{"*.bmp", "bmp"}, {"gmtest.scr", "scr"}, {"*.*", ""},      {"readme", ""},
                        {".profile", ""}, {"a.b.c", "c"},        {"*.bmp;*.avi", "bmp"}, {"name.", ""}};
  for (const Case& c : cases) EXPECT_EQ(commdlg::ExtensionOf(c.Text), c.Extension) << c.Text;
}

}  // namespace
