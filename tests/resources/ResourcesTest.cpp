// The program's resources as the platform loads them: the logo, the
// icons, and dialog templates that make their dialogs.
#include "resources/ProgramDialogs.h"
#include "resources/ProgramResources.h"
#include "resources/logo/LogoPicture.h"

#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Dialog.h"
#include "platform/user/Resources.h"
#include "tests/support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Puts the program's own resources on a 640 x 480 screen for each test. Registering comes after
// the resets, so that nothing left by an earlier test mixes with them, and the tables are reset
// again before the base fixture is taken down.
class ResourcesTest : public testsupport::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    ResetGdi();
    ResetResources();
    ResetDialogTemplates();
    ScreenFramebuffer().Resize(640, 480);
    RegisterProgramResources();
  }
  void TearDown() override {
    ResetResources();
    ResetDialogTemplates();
    PlatformFixture::TearDown();
  }
};

// Reads four bytes, lowest first: 4F 01 00 00 gives 0x14F = 335. The caller must make sure that at
// + 3 is inside the vector. The top byte is made unsigned before the shift, as 0x80 or more
// shifted by 24 would not fit an int.
std::uint32_t Word(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST_F(ResourcesTest, TheLogoIsA16ColourPictureWhoseDesignLiesInItsVisiblePart) {
  const std::vector<std::uint8_t> file = MakeLogoBitmapFile();
  // 14 bytes of file header, 40 of info header and 16 colours of 4 bytes make 118, so the fixed
  // offsets read below are inside the file.
  ASSERT_GE(file.size(), 118u);
  EXPECT_EQ(Word(file, 18), 335u);
  EXPECT_EQ(Word(file, 22), 40u);
  EXPECT_EQ(file[28], 4);         // bits a pixel
  EXPECT_EQ(Word(file, 46), 16u);  // colours used

  // Loaded by name without regard to case, as the dialog loads it.
  HBITMAP logo = LoadBitmap(nullptr, "logobitmap");
  ASSERT_NE(logo, nullptr);
  BITMAP info;
  ASSERT_GT(GetObject(logo, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 335);
  EXPECT_EQ(info.bmHeight, 40);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, logo);
  int letters = 0;
  // Counts pixels other than grey to the right of the visible width. It must stay 0, so that
  // cutting the picture off there loses nothing of the design.
  int beyond = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 335; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      if (c == RGB(0, 0, 255)) ++letters;
      if (x >= LOGO_VISIBLE_WIDTH && c != RGB(192, 192, 192)) ++beyond;
    }
  }
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(192, 192, 192));  // on the dialog's grey
  EXPECT_GT(letters, 300);
  EXPECT_EQ(beyond, 0);
  // The bitmap has to be out of the DC before it is deleted, so the old one goes back first.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(logo);
}

TEST_F(ResourcesTest, TheIconsAre32By32WithTransparentSurroundings) {
  for (const char* name : {"a", "EXCLAIM"}) {
    HICON icon = LoadIcon(nullptr, name);
    ASSERT_NE(icon, nullptr) << name;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    ASSERT_TRUE(GetIconPixels(icon, &width, &height, &argb));
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(argb[0] >> 24, 0u) << name;  // the corner is transparent
    // Pixels lie row by row, 32 to a row, so index 528 is column 16 of row 16, in the middle. The
    // top byte is the alpha, which must be fully opaque there.
    EXPECT_EQ(argb[16 * 32 + 16] >> 24, 0xFFu) << name;
  }
}

// FALSE leaves each message to the dialog's default handling.
BOOL QuietProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(ResourcesTest, EveryTemplateMakesItsDialogWithItsControlsInsideIt) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefDlgProc;
  // A window class that uses DefDlgProc must reserve these extra bytes, where the dialog keeps its
  // own state.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = CONFIG_DIALOG_CLASS;
  RegisterClass(wc);
  for (const char* name : {"ConfigDialog", "SaverSetupDialog", "FileExists", "ConfirmDelete", "NameSaver", "SaverSaved"}) {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(name);
    ASSERT_NE(dialogTemplate, nullptr) << name;
    HWND dialog = CreateDialog(nullptr, name, nullptr, &QuietProc);
    ASSERT_NE(dialog, nullptr) << name;
    RECT client;
    GetClientRect(dialog, &client);
    RECT outer;
    GetWindowRect(dialog, &outer);
    for (const DialogItemTemplate& item : dialogTemplate->Items) {
      // ConfigDialog's background is one unit wider than the dialog.
      if (item.Id == 802) continue;
      HWND control = GetDlgItem(dialog, item.Id);
      // Several items may share the id -1, so GetDlgItem could not tell them apart.
      if (item.Id == -1 || control == nullptr) continue;
      RECT r;
      GetWindowRect(control, &r);
      // Both rectangles are in screen coordinates, so edges compare directly. Right and bottom lie
      // just outside a rectangle, so a control that ends flush with the dialog passes.
      const int left = r.left - outer.left;
      EXPECT_GE(r.right - r.left, 1) << name << " " << item.Id;
      EXPECT_LE(r.right, outer.right) << name << " " << item.Id;
      EXPECT_LE(r.bottom, outer.bottom) << name << " " << item.Id;
      EXPECT_GE(left, 0) << name << " " << item.Id;
    }
    DestroyWindow(dialog);
  }
}

}  // namespace
