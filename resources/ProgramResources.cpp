#include "resources/ProgramResources.h"

#include "platform/user/Cursor.h"
#include "platform/user/Resources.h"
#include "resources/ProgramDialogs.h"
#include "resources/logo/LogoPicture.h"
#include "resources/logo/ProgramIcons.h"

#include <array>
#include <cstdint>

void RegisterProgramResources() {
  // 32 rows of 32 bits: AND all ones and XOR all zeros leave the screen
  // as it is under every pixel.
  std::array<std::uint8_t, 32 * 4> andMask;
  std::array<std::uint8_t, 32 * 4> xorMask;
  andMask.fill(0xFF);
  xorMask.fill(0x00);
  RegisterCursorResource("cursor_1", CreateCursor(nullptr, 0, 0, 32, 32, andMask.data(), xorMask.data()));

  // Drawn when first shown: a saver's run never draws them.
  RegisterBitmapResource("LogoBitmap", MakeLogoBitmapFile);
  RegisterIconResource("A", PROGRAM_ICON_SIZE, PROGRAM_ICON_SIZE, DrawApplicationIcon);
  RegisterIconResource("exclaim", PROGRAM_ICON_SIZE, PROGRAM_ICON_SIZE, DrawExclaimIcon);
  RegisterProgramDialogs();
}
