// Opening a movie file with the "avivideo" device, playing a few frames
// of it on the virtual clock, and closing it.
#include "fuzz/FuzzSupport.h"
#include "platform/mmsystem/Mci.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Window.h"
#include "platform/user/MessagePump.h"

#include <cstdint>
#include <string>

namespace {

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

HWND MakeParent() {
  fuzzsupport::StartPlatform(64, 48);
  WNDCLASS parentClass;
  parentClass.lpfnWndProc = ParentProc;
  parentClass.lpszClassName = "FuzzParent";
  RegisterClass(parentClass);
  return CreateWindow("FuzzParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48, nullptr, 0, nullptr, nullptr);
}

// Dispatches everything due in the next ms of the virtual clock.
void Pump(std::uint64_t ms) { PumpMessagesUntil(PlatformClock().Now() + ms); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const HWND parent = MakeParent();
  static const std::string path = fuzzsupport::TempPath("movie.avi");
  fuzzsupport::WriteFile(path, data, size);
  MCI_ANIM_OPEN_PARMS open;
  open.lpstrDeviceType = "avivideo";
  open.lpstrElementName = path.c_str();
  open.dwStyle = WS_CHILD | WS_VISIBLE;
  open.hWndParent = parent;
  const DWORD flags = MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_ANIM_OPEN_WS | MCI_ANIM_OPEN_PARENT;
  if (mciSendCommand(0, MCI_OPEN, flags, reinterpret_cast<DWORD_PTR>(&open)) != 0) return 0;
  MCI_PLAY_PARMS play;
  if (mciSendCommand(open.wDeviceID, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&play)) == 0) Pump(300);
  mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0);
  Pump(0);
  return 0;
}
