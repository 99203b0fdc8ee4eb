// The program's one message queue. Posted messages come first in the
// order posted, then input, then WM_QUIT once PostQuitMessage was called,
// then WM_PAINT for an invalid window, then WM_TIMER for a due timer.
// When nothing waits, the calls that may wait yield the processor until a
// timer or input is due instead of spinning.
#pragma once

#include "platform/user/Messages.h"

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Returns TRUE with a message, FALSE when none waits. Without PM_NOYIELD
// a call that finds nothing first yields until the next timer or input is
// due and looks once more.
BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT flags);
// Waits for a message; FALSE for WM_QUIT.
BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
// Posts WM_CHAR for a WM_KEYDOWN of a key that makes a character (and
// WM_SYSCHAR for a WM_SYSKEYDOWN). TRUE when it posted one.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Returns at once when a message (a due timer included) waits; otherwise
// yields until one does. Takes nothing from the queue.
void WaitMessage();
void PostQuitMessage(int exitCode);
// From now on SIGUSR1 (a locker asks its saver to start afresh) posts
// message to window, the next time the queue is looked at; a window of
// null, or one destroyed, takes none and the signal is let go.
void PostOnResetSignal(HWND window, UINT message);

// Removes every posted message, the quit request and all timers: tests
// and a program that starts a fresh pass begin from an empty queue.
void ResetMessageQueue();
