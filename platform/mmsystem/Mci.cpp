// mciSendCommand: the open devices and the checks of each command's
// flags and parameter block before the device acts.
#include "platform/mmsystem/Mci.h"

#include "platform/kernel/ProgramEnd.h"
#include "platform/kernel/Profile.h"
#include "internal/AviDevice.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Window.h"

#include <strings.h>

#include <algorithm>
#include <memory>
#include <vector>

using mmsystem_internal::AviDevice;

namespace {

constexpr DWORD COMMON_FLAGS = MCI_NOTIFY | MCI_WAIT;
constexpr DWORD OPEN_FLAGS = COMMON_FLAGS | MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_ANIM_OPEN_WS | MCI_ANIM_OPEN_PARENT;

struct Devices {
  std::vector<std::unique_ptr<AviDevice>> Open;
  MCIDEVICEID LastId = 0;
};

Devices& D() {
  static Devices devices;
  return devices;
}

AviDevice* Find(MCIDEVICEID id) {
  for (auto& device : D().Open) {
    if (device->Id() == id) return device.get();
  }
  return nullptr;
}

// The identifier the next open gets; a failed open takes none.
MCIDEVICEID NextId() {
  MCIDEVICEID id = D().LastId;
  do {
    ++id;
  } while (id == 0 || Find(id) != nullptr);
  return id;
}

HWND CallbackOf(DWORD_PTR parms) {
  return parms ? HandleFromNumber<HWND>(reinterpret_cast<const MCI_GENERIC_PARMS*>(parms)->dwCallback) : nullptr;
}

// Commands that finish at once report so at once when asked to notify.
MCIERROR Done(MCIERROR result, DWORD flags, DWORD_PTR parms, MCIDEVICEID id) {
  if (result == 0 && (flags & MCI_NOTIFY)) {
    if (HWND callback = CallbackOf(parms)) PostMessage(callback, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, id);
  }
  return result;
}

// The window style when the opener gives none: a child of the parent, or
// a pop-up of its own.
DWORD DefaultStyle(HWND parent) { return parent ? (WS_CHILD | WS_VISIBLE) : (WS_POPUP | WS_VISIBLE); }

MCIERROR OpenDevice(DWORD flags, DWORD_PTR parmsValue) {
  auto* parms = reinterpret_cast<MCI_ANIM_OPEN_PARMS*>(parmsValue);
  if (parms == nullptr) return MCIERR_NULL_PARAMETER_BLOCK;
  if (flags & ~OPEN_FLAGS) return MCIERR_UNSUPPORTED_FUNCTION;
  if (!(flags & MCI_OPEN_TYPE) || parms->lpstrDeviceType == nullptr ||
      ::strcasecmp(parms->lpstrDeviceType, "avivideo") != 0) {
    return MCIERR_INVALID_DEVICE_NAME;
  }
  if (!(flags & MCI_OPEN_ELEMENT) || parms->lpstrElementName == nullptr || *parms->lpstrElementName == 0) {
    return MCIERR_FILENAME_REQUIRED;
  }
  HWND parent = (flags & MCI_ANIM_OPEN_PARENT) ? parms->hWndParent : nullptr;
  const DWORD style = (flags & MCI_ANIM_OPEN_WS) ? parms->dwStyle : DefaultStyle(parent);
  if ((flags & MCI_ANIM_OPEN_PARENT) && !IsWindow(parent)) return MCIERR_AVI_NO_WINDOW;
  if ((style & WS_CHILD) && parent == nullptr) return MCIERR_AVI_NO_WINDOW;
  // The AVI driver's setting: draw every frame at twice its size.
  const int zoom = GetProfileInt("MCIAVI", "ZoomBy2", 0) == 1 ? 2 : 1;
  const MCIDEVICEID id = NextId();
  std::unique_ptr<AviDevice> device;
  const MCIERROR result = AviDevice::Open(id, parms->lpstrElementName, parent, style, zoom, &device);
  if (result != 0) return result;
  D().LastId = id;
  D().Open.push_back(std::move(device));
  // However the program ends, its open devices are closed after its
  // windows are gone and before its temporary files are deleted.
  static const bool endStepAdded = (AtProgramEnd(EndStage::Devices, ResetMci), true);
  (void)endStepAdded;
  parms->wDeviceID = id;
  return Done(0, flags, parmsValue, id);
}

MCIERROR Seek(AviDevice& device, DWORD flags) {
  const DWORD where = flags & (MCI_SEEK_TO_START | MCI_SEEK_TO_END);
  if (flags & ~(COMMON_FLAGS | where)) return MCIERR_UNSUPPORTED_FUNCTION;
  if (where == 0) return MCIERR_MISSING_PARAMETER;
  if (where == (MCI_SEEK_TO_START | MCI_SEEK_TO_END)) return MCIERR_FLAGS_NOT_COMPATIBLE;
  return where == MCI_SEEK_TO_START ? device.SeekToStart() : device.SeekToEnd();
}

MCIERROR Where(const AviDevice& device, DWORD flags, DWORD_PTR parmsValue) {
  auto* parms = reinterpret_cast<MCI_ANIM_RECT_PARMS*>(parmsValue);
  if (parms == nullptr) return MCIERR_NULL_PARAMETER_BLOCK;
  const DWORD which = flags & (MCI_ANIM_WHERE_SOURCE | MCI_ANIM_WHERE_DESTINATION);
  if (flags & ~(COMMON_FLAGS | which)) return MCIERR_UNSUPPORTED_FUNCTION;
  if (which == 0) return MCIERR_MISSING_PARAMETER;
  if (which == (MCI_ANIM_WHERE_SOURCE | MCI_ANIM_WHERE_DESTINATION)) return MCIERR_FLAGS_NOT_COMPATIBLE;
  parms->rc = which == MCI_ANIM_WHERE_SOURCE ? device.SourceRect() : device.DestinationRect();
  return 0;
}

MCIERROR Play(AviDevice& device, DWORD flags, DWORD_PTR parms) {
  // Positions and waiting for the end are not offered: a play runs from
  // the current frame to the end, and the caller hears of it by notification.
  if (flags & ~MCI_NOTIFY) return MCIERR_UNSUPPORTED_FUNCTION;
  if ((flags & MCI_NOTIFY) && parms == 0) return MCIERR_NULL_PARAMETER_BLOCK;
  return device.Play((flags & MCI_NOTIFY) ? CallbackOf(parms) : nullptr);
}

}  // namespace

namespace mmsystem_internal {

AviDevice* DeviceOfWindow(HWND window) {
  if (window == nullptr) return nullptr;
  for (auto& device : D().Open) {
    if (device->Window() == window) return device.get();
  }
  return nullptr;
}

}  // namespace mmsystem_internal

MCIERROR mciSendCommand(MCIDEVICEID id, UINT message, DWORD flags, DWORD_PTR parms) {
  if (message == MCI_OPEN) return OpenDevice(flags, parms);
  const bool known = message == MCI_CLOSE || message == MCI_PLAY || message == MCI_SEEK || message == MCI_STOP ||
                     message == MCI_WHERE;
  if (!known) return MCIERR_UNRECOGNIZED_COMMAND;
  AviDevice* device = Find(id);
  if (device == nullptr) return MCIERR_INVALID_DEVICE_ID;
  switch (message) {
    case MCI_CLOSE: {
      if (flags & ~COMMON_FLAGS) return MCIERR_UNSUPPORTED_FUNCTION;
      // Out of the table first: the window's last messages find no device.
      auto& open = D().Open;
      auto it = std::find_if(open.begin(), open.end(), [&](const auto& d) { return d.get() == device; });
      std::unique_ptr<AviDevice> closing = std::move(*it);
      open.erase(it);
      closing.reset();
      return Done(0, flags, parms, id);
    }
    case MCI_PLAY:
      return Play(*device, flags, parms);
    case MCI_SEEK:
      return Done(Seek(*device, flags), flags, parms, id);
    case MCI_STOP:
      if (flags & ~COMMON_FLAGS) return MCIERR_UNSUPPORTED_FUNCTION;
      device->Stop(MCI_NOTIFY_ABORTED);
      return Done(0, flags, parms, id);
    default:
      return Done(Where(*device, flags, parms), flags, parms, id);
  }
}

void ResetMci() {
  std::vector<std::unique_ptr<AviDevice>> closing = std::move(D().Open);
  D() = Devices{};
  closing.clear();
}
