#include "platform/owl/TFileDialog.h"

#include "platform/commdlg/CommDlg.h"
#include "platform/user/MessageBox.h"

#include <algorithm>
#include <vector>

namespace {
// The whole of a platform path: a cut path would name another file.
constexpr std::size_t PATH_BUFFER = 4096;
// Room for the names of many files chosen at once.
constexpr std::size_t SEVERAL_BUFFER = 65536;
}  // namespace

TFileDialog::TFileDialog(TWindow* parent, Variant variant, std::string* path)
    : TDialog(parent, variant == OPEN ? "FileOpen" : "FileSave"), Kind(variant), path_(path) {}

int TFileDialog::Execute() {
  std::vector<char> buffer(MultiSelect ? SEVERAL_BUFFER : PATH_BUFFER, '\0');
  if (path_) path_->copy(buffer.data(), buffer.size() - 1);
  OPENFILENAME ofn;
  ofn.hwndOwner = Parent ? Parent->HWindow : nullptr;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  const std::string filter = FilterString();
  if (!Filter.empty()) {
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(std::max(0, FilterIndex));
  }
  ofn.lpstrTitle = Kind == OPEN ? "File Open" : "File Save As";
  ofn.Flags = OFN_ENABLEHOOK | OFN_HIDEREADONLY | (MultiSelect && Kind == OPEN ? OFN_ALLOWMULTISELECT : 0);
  ofn.lCustData = reinterpret_cast<LPARAM>(this);
  ofn.lpfnHook = &TFileDialog::Hook;
  IsModal = true;
  const BOOL chosen = Kind == OPEN ? GetOpenFileName(&ofn) : GetSaveFileName(&ofn);
  IsModal = false;
  Detach();
  if (!chosen) return IDCANCEL;
  // Several files: the directory, then each name, each ending in a zero.
  Chosen.clear();
  const std::string first = buffer.data();
  for (std::size_t at = first.size() + 1; ofn.nFileOffset == first.size() + 1 && buffer[at] != 0;) {
    const std::string name = buffer.data() + at;
    Chosen.push_back(first == "/" ? "/" + name : first + "/" + name);
    at += name.size() + 1;
  }
  if (Chosen.empty()) Chosen.push_back(first);
  if (path_) *path_ = Chosen.front();
  if (!Filter.empty()) FilterIndex = static_cast<int>(ofn.nFilterIndex);
  return IDOK;
}

// COMMDLG's form of a filter: each description and mask ending in a zero,
// a second zero after the last.
std::string TFileDialog::FilterString() const {
  std::string text;
  for (const TFileType& type : Filter) {
    text += type.Description;
    text += '\0';
    text += type.Mask;
    text += '\0';
  }
  text += '\0';
  return text;
}

UINT TFileDialog::Hook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG && lParam != 0) {
    auto* object = reinterpret_cast<TFileDialog*>(reinterpret_cast<OPENFILENAME*>(lParam)->lCustData);
    if (object) {
      object->Attach(dialog);
      object->SetupWindow();
    }
  } else if (message == WM_NCDESTROY) {
    if (auto* object = dynamic_cast<TFileDialog*>(FromHandle(dialog))) object->Detach();
  }
  // The dialog's own handling goes on.
  return 0;
}
