#include "resources/ProgramResources.h"

#include "platform/user/Cursor.h"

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
}
