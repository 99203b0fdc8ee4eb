#pragma once

// Registers the program's resources with the platform: the cursor
// "cursor_1" (32 by 32, every pixel transparent, so the pointer is
// invisible over the saver).
void RegisterProgramResources();
