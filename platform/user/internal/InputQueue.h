#pragma once

#include "platform/backend/Backend.h"
#include "platform/user/Messages.h"

#include <bitset>
#include <deque>

namespace user_internal {

// Which keys (and mouse buttons, by their virtual keys 1, 2 and 4) are down.
using KeyStates = std::bitset<256>;

// An input message with the keys as they were just after its event: once
// the message is taken from the queue, GetKeyState reports those, so the
// message being handled sees the keys held with it however far the
// keyboard has gone on since.
struct QueuedInput {
  MSG Msg;
  KeyStates Keys;
};

// Turns backend input into queued input messages for their windows.
void DeliverInput(const InputEvent& event, std::deque<QueuedInput>& inputQueue);
// The keys the program has taken input up to (what GetKeyState reports):
// set as each input message leaves the queue, handled or dropped.
const KeyStates& TakenKeys();
void TakeKeys(const KeyStates& keys);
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
