#include "platform/owl/TDialog.h"

#include "platform/owl/TControl.h"
#include "platform/user/Dialog.h"

TDialog::TDialog(TWindow* parent, const char* resourceName)
    : TWindow(parent, nullptr), ResourceName(resourceName ? resourceName : "") {
  // A dialog is set up on WM_INITDIALOG, when its controls exist, and the
  // dialog manager paints and closes it: WM_CLOSE becomes IDCANCEL.
  RemoveResponse(WM_CREATE);
  RemoveResponse(WM_CLOSE);
  RemoveResponse(WM_PAINT);
  OnMessage(WM_INITDIALOG, &TDialog::WMInitDialog);
  OnCommand(IDOK, &TDialog::Ok);
  OnCommand(IDCANCEL, &TDialog::Cancel);
}

TDialog::~TDialog() = default;

int TDialog::Execute() {
  IsModal = true;
  HWND owner = Parent ? Parent->HWindow : nullptr;
  const int result =
      DialogBoxParam(nullptr, ResourceName.c_str(), owner, &TDialog::DialogProc, reinterpret_cast<LPARAM>(this));
  // The dialog manager has destroyed the window.
  Detach();
  IsModal = false;
  return result;
}

bool TDialog::Create() {
  IsModal = false;
  HWND owner = Parent ? Parent->HWindow : nullptr;
  HWND made =
      CreateDialogParam(nullptr, ResourceName.c_str(), owner, &TDialog::DialogProc, reinterpret_cast<LPARAM>(this));
  return made != nullptr;
}

void TDialog::EndDlg(int result) {
  if (!HWindow) return;
  if (IsModal) {
    EndDialog(HWindow, result);
  } else {
    Destroy();
  }
}

void TDialog::Ok(TMessage&) {
  if (CanClose()) EndDlg(IDOK);
}

void TDialog::Cancel(TMessage&) { EndDlg(IDCANCEL); }

void TDialog::DefWndProc(TMessage& msg) {
  if (inDialogProc_) {
    handled_ = false;
    msg.Result = 0;
  } else {
    msg.Result = DefDlgProc(msg.Receiver, msg.Message, msg.WParam, msg.LParam);
  }
}

void TDialog::WMInitDialog(TMessage& msg) {
  for (TWindow* control : BoundControls()) {
    if (auto* bound = dynamic_cast<TControl*>(control)) bound->Bind(HWindow);
  }
  SetupWindow();
  // TRUE: the dialog manager puts the focus on the first tab stop.
  msg.Result = TRUE;
}

BOOL TDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* object = dynamic_cast<TDialog*>(FromHandle(dialog));
  if (object == nullptr && message == WM_INITDIALOG && lParam != 0) {
    object = reinterpret_cast<TDialog*>(lParam);
    object->Attach(dialog);
  }
  if (object == nullptr) return FALSE;
  const bool outerInDialogProc = object->inDialogProc_;
  const bool outerHandled = object->handled_;
  object->inDialogProc_ = true;
  object->handled_ = true;
  TMessage msg{dialog, message, wParam, lParam, 0};
  object->WndProc(msg);
  const bool handled = object->handled_;
  object->inDialogProc_ = outerInDialogProc;
  object->handled_ = outerHandled;
  if (message == WM_NCDESTROY && object->HWindow == dialog) object->Detach();
  if (!handled) return FALSE;
  // Answers that carry a value (WM_INITDIALOG's focus choice, brushes of
  // WM_CTLCOLOR) travel back as the procedure's result.
  return msg.Result != 0 ? static_cast<BOOL>(msg.Result) : TRUE;
}
