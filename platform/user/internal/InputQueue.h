#pragma once

#include "platform/backend/Backend.h"
#include "platform/user/Messages.h"

#include <deque>

namespace user_internal {

// Turns backend input into queued input messages for their windows.
void DeliverInput(const InputEvent& event, std::deque<MSG>& inputQueue);
void ResetInputState();
// Keys and characters of the backend wait in the queue without a window
// (hwnd null) and go to the focus (or the active window) of the moment they
// are taken, so keys typed ahead reach the window that has the focus by
// then. False when no window may take the message now: it is dropped.
bool AimKeyboardMessage(MSG* msg);
bool IsKeyboardMessage(UINT message);
// False for a window whose top-level window is disabled (a modal box is up).
bool TakesInput(HWND window);
// Queues input made by the platform itself (the move a newly shown
// window gets under a pointer that does not move).
void QueueInput(const InputEvent& event);

}  // namespace user_internal
