#pragma once

// Registers the program's resources with the platform: the cursor
// "cursor_1" (32 by 32, every pixel transparent, so the pointer is
// invisible over the saver), the bitmap "LogoBitmap", the icons "A" and
// "exclaim", and the dialog templates (ProgramDialogs.h).
void RegisterProgramResources();
