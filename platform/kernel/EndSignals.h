// The signals the program takes: those that end it, the one that asks it
// to start its show afresh, and the one that continues it after a stop.
// Screen-saver hosts stop their savers with SIGTERM (XScreenSaver also
// every few minutes, and waits for its preview's saver to exit), a
// terminal with SIGINT or SIGHUP; xsecurelock sends SIGUSR1 when its
// password dialog closes (with XSECURELOCK_SAVER_RESET_ON_AUTH_CLOSE);
// the MATE saver sends SIGSTOP and SIGCONT around its unlock dialog.
//
// A handler only notes the signal and writes a byte to a pipe, which
// wakes a wait that polls it. The message queue notices an ending signal
// the next time it looks for input and ends the program through its one
// end (EndProgram, status 0), and takes a reset there too. The real clock
// leaves the time of a stop out, so the show goes on from where it was
// when it continues.
#pragma once

// Installs the handlers for SIGTERM, SIGINT, SIGHUP, SIGUSR1 and SIGCONT.
// Once an ending signal has come, its handler is the default again: a
// second one ends the program at once, should the orderly end hang.
// SIGUSR1 never ends the program.
void InstallEndSignals();

// An ending signal has come.
bool EndSignalled();

// Readable while a signal waits for the program: from an ending signal on,
// and from a SIGUSR1 until it is taken (-1 before InstallEndSignals). For
// waits that poll: a wait returns when it is readable.
int SignalWakeDescriptor();
// SignalWakeDescriptor is readable now.
bool SignalWaiting();

// True once after SIGUSR1 (several before a take count once).
bool TakeResetSignal();

// True once after each SIGCONT.
bool TakeContinued();
