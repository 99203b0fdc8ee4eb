#pragma once

#include "platform/backend/Backend.h"
#include "platform/user/Messages.h"

#include <deque>

namespace user_internal {

// Turns backend input into queued input messages for their windows.
void DeliverInput(const InputEvent& event, std::deque<MSG>& inputQueue);
void ResetInputState();
// Queues input made by the platform itself (the move a newly shown
// window gets under a pointer that does not move).
void QueueInput(const InputEvent& event);

}  // namespace user_internal
