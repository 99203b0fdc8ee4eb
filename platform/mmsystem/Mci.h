// The media control interface with its one device, "avivideo": AVI movies
// played into a window of the device's own, on the platform clock.
//
// MCI_OPEN makes the device's playback window: a child of the given parent
// (MCI_ANIM_OPEN_PARENT) with the given style (MCI_ANIM_OPEN_WS), as large
// as the movie, twice as large when WIN.INI's [MCIAVI] ZoomBy2 is 1. Its
// child id is the device identifier. It shows the current frame; a play
// draws each frame when it is due and, with MCI_NOTIFY, posts MM_MCINOTIFY
// (wParam MCI_NOTIFY_SUCCESSFUL, lParam the device) to the callback window
// when it reaches the end. A play that is stopped or superseded reports
// MCI_NOTIFY_ABORTED or MCI_NOTIFY_SUPERSEDED instead, and one that reaches
// a frame too large to decode ends there with MCI_NOTIFY_FAILURE (a movie
// whose first frame is too large is not opened: MCIERR_AVI_TOO_LARGE);
// closing the device drops a pending notification. The movie's sound goes
// to the display backend, which plays it where it can (the SDL backend)
// and drops it otherwise (headless, tests).
#pragma once

#include "platform/kernel/WinTypes.h"
#include "platform/user/Messages.h"

#include <cstdint>

using DWORD_PTR = std::uintptr_t;
using MCIDEVICEID = WORD;
using MCIERROR = DWORD;

// Commands.
constexpr UINT MCI_OPEN = 0x0803;
constexpr UINT MCI_CLOSE = 0x0804;
constexpr UINT MCI_PLAY = 0x0806;
constexpr UINT MCI_SEEK = 0x0807;
constexpr UINT MCI_STOP = 0x0808;
constexpr UINT MCI_WHERE = 0x0843;

// Flags every command takes.
constexpr DWORD MCI_NOTIFY = 0x00000001;
constexpr DWORD MCI_WAIT = 0x00000002;
// MCI_OPEN.
constexpr DWORD MCI_OPEN_ELEMENT = 0x00000200;
constexpr DWORD MCI_OPEN_TYPE = 0x00002000;
constexpr DWORD MCI_ANIM_OPEN_WS = 0x00010000;
constexpr DWORD MCI_ANIM_OPEN_PARENT = 0x00020000;
// MCI_SEEK.
constexpr DWORD MCI_SEEK_TO_START = 0x00000100;
constexpr DWORD MCI_SEEK_TO_END = 0x00000200;
// MCI_WHERE: the movie's own rectangle, or where the window draws it.
constexpr DWORD MCI_ANIM_WHERE_SOURCE = 0x00020000;
constexpr DWORD MCI_ANIM_WHERE_DESTINATION = 0x00040000;

// wParam of MM_MCINOTIFY.
constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;
constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;
constexpr WPARAM MCI_NOTIFY_FAILURE = 0x0008;

// Results; 0 is success.
constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = 257;
constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = 261;
constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = 263;
constexpr MCIERROR MCIERR_OUT_OF_MEMORY = 264;
constexpr MCIERROR MCIERR_MISSING_PARAMETER = 273;
constexpr MCIERROR MCIERR_UNSUPPORTED_FUNCTION = 274;
constexpr MCIERROR MCIERR_FILE_NOT_FOUND = 275;
constexpr MCIERROR MCIERR_FLAGS_NOT_COMPATIBLE = 284;
constexpr MCIERROR MCIERR_INVALID_FILE = 296;
constexpr MCIERROR MCIERR_NULL_PARAMETER_BLOCK = 297;
constexpr MCIERROR MCIERR_FILENAME_REQUIRED = 304;
// The "avivideo" device's own results.
constexpr MCIERROR MCIERR_CUSTOM_DRIVER_BASE = 512;
constexpr MCIERROR MCIERR_AVI_NO_DECOMPRESSOR = MCIERR_CUSTOM_DRIVER_BASE + 0;
constexpr MCIERROR MCIERR_AVI_DAMAGED = MCIERR_CUSTOM_DRIVER_BASE + 1;
constexpr MCIERROR MCIERR_AVI_NO_WINDOW = MCIERR_CUSTOM_DRIVER_BASE + 2;
// A frame has more pixels than the device decodes (MAX_DECODED_PIXELS).
constexpr MCIERROR MCIERR_AVI_TOO_LARGE = MCIERR_CUSTOM_DRIVER_BASE + 3;

// Parameter blocks. dwCallback holds the window to notify (HandleNumber).
struct MCI_GENERIC_PARMS {
  DWORD_PTR dwCallback = 0;
};

struct MCI_ANIM_OPEN_PARMS {
  DWORD_PTR dwCallback = 0;
  MCIDEVICEID wDeviceID = 0;  // set by a successful open
  const char* lpstrDeviceType = nullptr;
  const char* lpstrElementName = nullptr;
  const char* lpstrAlias = nullptr;
  DWORD dwStyle = 0;
  HWND hWndParent = nullptr;
};

struct MCI_ANIM_RECT_PARMS {
  DWORD_PTR dwCallback = 0;
  RECT rc;
};

struct MCI_SEEK_PARMS {
  DWORD_PTR dwCallback = 0;
  DWORD dwTo = 0;
};

struct MCI_PLAY_PARMS {
  DWORD_PTR dwCallback = 0;
  DWORD dwFrom = 0;
  DWORD dwTo = 0;
};

// parms points at the command's parameter block (MCI_CLOSE and MCI_STOP
// may pass none). The device argument of MCI_OPEN is not used.
MCIERROR mciSendCommand(MCIDEVICEID device, UINT message, DWORD flags, DWORD_PTR parms);

// The text of a result, cut to length - 1 characters. FALSE (and an empty
// text) for a number that is no MCI result.
BOOL mciGetErrorString(MCIERROR error, char* buffer, UINT length);

// Closes every open device without notifying anyone: tests start afresh.
void ResetMci();
