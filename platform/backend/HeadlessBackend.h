// The headless backend with an input script: no display, input from the
// script alone, and waiting moves the platform clock to the next due time.
#pragma once

#include "platform/backend/Backend.h"
#include "platform/backend/InputScript.h"

#include <memory>

std::unique_ptr<Backend> MakeHeadlessBackend(InputScript script);
