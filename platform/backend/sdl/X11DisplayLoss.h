// What happens when the X server goes away under the program (the session
// ends, the server is stopped or crashes). Xlib's own answer exits from
// inside the call that found the connection dead; the backend's teardown
// that exit runs then waits, at full speed and forever, for replies from
// a server that is gone. Here the loss ends the program instead: one line
// on standard error, the program's end steps, and status 1, with nothing
// after it asking the display for anything.
#pragma once

// Makes the loss of any X connection of the process end the program.
void EndProgramWhenXDisplayGoes();

// Whether an X connection was lost: from then on the backend leaves the
// display alone (its windows, grabs and events are gone with the server).
bool X11DisplayGone();
