// The signals that end the program and the one that continues it after a
// stop. Screen-saver hosts stop their savers with SIGTERM (XScreenSaver
// also every few minutes, and waits for its preview's saver to exit), a
// terminal with SIGINT or SIGHUP; the MATE saver sends SIGSTOP and SIGCONT
// around its unlock dialog.
//
// A handler only notes the signal and writes a byte to a pipe, which
// wakes a wait that polls it. The message queue notices an ending signal
// the next time it looks for input and ends the program through its one
// end (EndProgram, status 0). The real clock leaves the time of a stop
// out, so the show goes on from where it was when it continues.
#pragma once

// Installs the handlers for SIGTERM, SIGINT, SIGHUP and SIGCONT. Once an
// ending signal has come, its handler is the default again: a second one
// ends the program at once, should the orderly end hang.
void InstallEndSignals();

// An ending signal has come.
bool EndSignalled();

// Readable once an ending signal has come (-1 before InstallEndSignals),
// for waits that poll.
int EndSignalDescriptor();

// True once after each SIGCONT.
bool TakeContinued();
