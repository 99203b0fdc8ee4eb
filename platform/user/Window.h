// Window classes and windows: creation, destruction, the window tree,
// placement and the window procedure. WindowTable.cpp keeps the classes,
// the windows and their tree, and moves, shows, enables and focuses them;
// WindowPlacement.cpp stacks them (SetWindowPos, the z-order) and works out
// what each one shows; DefWindowProc.cpp is the default processing.
#pragma once

#include "platform/kernel/WinTypes.h"
#include "platform/user/Messages.h"

#include <string>

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_SAVEBITS = 0x0800;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CAPTION = 0x00C00000;  // WS_BORDER | WS_DLGFRAME
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_GROUP = 0x00020000;

constexpr int CW_USEDEFAULT = static_cast<int>(0x8000);

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  const char* lpszMenuName = nullptr;
  const char* lpszClassName = nullptr;
};

struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  DWORD style = 0;
  const char* lpszName = nullptr;
  const char* lpszClass = nullptr;
};

BOOL RegisterClass(const WNDCLASS& windowClass);
BOOL UnregisterClass(const char* className, HINSTANCE instance);
// Fills windowClass from a registered class; its lpszClassName then
// points at the registered name.
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* windowClass);

// Sends WM_CREATE (lParam: CREATESTRUCT*) before returning; a WM_CREATE
// answered with -1 destroys the window again and gives null. id is the
// child id of a WS_CHILD window.
HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, int id, HINSTANCE instance, void* param);
// Sends WM_DESTROY to the window and then to its children, and removes
// them all. Destroying a window that is gone already returns FALSE.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

HWND GetParent(HWND window);
int GetDlgCtrlID(HWND window);
HWND GetDlgItem(HWND parent, int id);
DWORD GetWindowStyle(HWND window);
WNDPROC GetWindowProc(HWND window);
// The title the window table keeps (DefWindowProc's answer to WM_GETTEXT).
std::string GetWindowTitle(HWND window);
void SetWindowTitle(HWND window, const std::string& title);
// Window text through the window procedure (WM_SETTEXT, WM_GETTEXT,
// WM_GETTEXTLENGTH), so a control that keeps its own text answers.
BOOL SetWindowText(HWND window, const char* text);
int GetWindowText(HWND window, char* buffer, int size);
int GetWindowTextLength(HWND window);
std::string GetWindowString(HWND window);
std::string GetWindowClassName(HWND window);
BOOL GetWindowClass(HWND window, WNDCLASS* windowClass);

// Placement. Rectangles of a child are relative to its parent's client
// area; top-level windows are in screen coordinates.
// Moves and sizes the window; its activation and z-order stay.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND window, RECT* rect);  // screen coordinates
// 0, 0, width, height of the client area: the window's rectangle less its
// frame, border and caption.
BOOL GetClientRect(HWND window, RECT* rect);
// SW_HIDE hides; every other command shows. A top-level window shown
// with SW_SHOW, SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED or
// SW_RESTORE becomes the active window (also when it was shown already);
// SW_SHOWNA, SW_SHOWNOACTIVATE and SW_SHOWMINNOACTIVE leave the activation
// as it is; SW_HIDE and SW_MINIMIZE of the active window make the next
// window active (its owner, else the highest shown and enabled one).
// Returns whether the window was visible before.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

// Focus and activation. The active window is a top-level window; making
// one active raises it to the top of its band and sends WM_ACTIVATE
// (WA_INACTIVE to the one before, WA_ACTIVE to it), and default
// processing of WM_ACTIVATE gives the window the focus unless one of its
// children has it. With no window active no window has the focus.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
// True when window is a child of parent, or a child of one of its children.
BOOL IsChild(HWND parent, HWND window);

// Every live top-level window, bottom of the z-order first.
int CountTopLevelWindows();

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
