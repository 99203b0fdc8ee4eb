// A window message as the framework hands it to a response.
#pragma once

#include "platform/kernel/WinTypes.h"

struct TMessage {
  HWND Receiver = nullptr;
  UINT Message = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};
