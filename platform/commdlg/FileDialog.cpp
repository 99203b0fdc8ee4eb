// GetOpenFileName and GetSaveFileName: a modal dialog over a real
// directory. The name edit takes a file name, a directory or a mask (each
// with or without a directory before it); OK (or Enter, or a double click)
// either changes the directory and mask and stays, or ends the dialog with
// the chosen file's full path. What cannot be read or named is said in a
// message box, and the dialog stays open. The "List Files of Type" box
// offers the caller's filter: choosing a type lists the files of its mask.
// With OFN_ALLOWMULTISELECT the open dialog takes several files of one
// directory, chosen in the file list or typed.
#include "platform/commdlg/CommonDialog.h"
#include "platform/commdlg/FileMask.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Scale.h"
#include "platform/user/Controls.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowDC.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace commdlg {
namespace {

struct FileType {
  std::string Description;
  std::string Mask;
};

struct FileDialogState {
  OPENFILENAME* Ofn = nullptr;
  bool Save = false;
  std::string Directory;  // absolute, without a trailing '/' (except the root)
  std::string Mask = "*.*";
  std::string DefaultExtension;
  std::vector<FileType> Types;  // the filter's pairs, in its order
  int Type = -1;                // the one the type box shows
};

// The filter's pairs up to its double zero (or a pair without a mask).
std::vector<FileType> ParseFilter(const char* filter) {
  std::vector<FileType> types;
  if (filter == nullptr) return types;
  while (*filter) {
    const char* mask = filter + std::strlen(filter) + 1;
    if (!*mask) break;
    types.push_back({filter, mask});
    filter = mask + std::strlen(mask) + 1;
  }
  return types;
}

bool SameMask(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::map<HWND, FileDialogState*>& States() {
  static std::map<HWND, FileDialogState*> states;
  return states;
}

std::string ParentOf(const std::string& directory) {
  const std::size_t slash = directory.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return directory.substr(0, slash);
}

std::string Join(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

// An absolute, normalised path of what the user typed, relative to the
// current directory; "~" is the home directory.
std::string Resolve(const std::string& directory, std::string typed) {
  if (typed == "~" || typed.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    if (home && *home) typed = std::string(home) + typed.substr(1);
  }
  fs::path path = typed.empty() || typed[0] != '/' ? fs::path(directory) / typed : fs::path(typed);
  std::string result = path.lexically_normal().string();
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result.empty() ? "/" : result;
}

std::string Trim(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool CaselessLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// The current directory's text, its leading directories given up for
// "..." while it is wider than the static that shows it.
void ShowDirectory(HWND dialog, const std::string& directory) {
  HWND label = GetDlgItem(dialog, FILE_DIRECTORY);
  RECT client;
  GetClientRect(label, &client);
  HDC dc = GetDC(label);
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(label, WM_GETFONT, 0, 0));
  if (GetObjectType(font) != OBJ_FONT) font = UiSystemFont();
  HGDIOBJ old = SelectObject(dc, font);
  std::string shown = directory;
  auto width = [dc](const std::string& text) {
    SIZE size;
    GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  };
  std::string rest = directory;
  while (width(shown) > client.right) {
    const std::size_t slash = rest.find('/', 1);
    if (slash == std::string::npos) break;
    rest = rest.substr(slash);
    shown = "..." + rest;
  }
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  SetWindowText(label, shown.c_str());
}

// Lists directory into the two lists; false (and, unless quiet, a
// message) when it cannot be read, leaving the lists as they were.
bool Fill(HWND dialog, FileDialogState& s, const std::string& directory, bool quiet = false) {
  std::error_code ec;
  fs::directory_iterator it(directory, fs::directory_options::none, ec);
  if (ec) {
    if (!quiet) Complain(dialog, directory + "\nThis directory cannot be read: " + ec.message() + ".");
    return false;
  }
  const bool hiddenAsked = !s.Mask.empty() && s.Mask[0] == '.';
  std::vector<std::string> files, directories;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    std::error_code kindError;
    if (it->is_directory(kindError)) {
      if (name[0] != '.' || hiddenAsked) directories.push_back(name);
    } else if (it->is_regular_file(kindError) && MatchesFileMask(name, s.Mask)) {
      files.push_back(name);
    }
  }
  std::sort(directories.begin(), directories.end(), CaselessLess);
  HWND fileList = GetDlgItem(dialog, FILE_LIST);
  HWND directoryList = GetDlgItem(dialog, FILE_DIRECTORY_LIST);
  SendMessage(fileList, LB_RESETCONTENT, 0, 0);
  SendMessage(directoryList, LB_RESETCONTENT, 0, 0);
  for (const std::string& name : files) SendMessage(fileList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  if (directory != "/") SendMessage(directoryList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("[..]"));
  for (const std::string& name : directories) {
    const std::string line = "[" + name + "]";
    SendMessage(directoryList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  s.Directory = directory;
  ShowDirectory(dialog, directory);
  return true;
}

void ShowMask(HWND dialog, const FileDialogState& s) {
  SetDlgItemText(dialog, FILE_NAME_EDIT, s.Mask.c_str());
  SendDlgItemMessage(dialog, FILE_NAME_EDIT, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// Changes to directory (keeping the mask); false when it cannot be read.
bool ChangeDirectory(HWND dialog, FileDialogState& s, const std::string& directory) {
  if (!Fill(dialog, s, directory)) return false;
  ShowMask(dialog, s);
  return true;
}

bool NameTooLong(const std::string& path) {
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end - start > NAME_MAX) return true;
    start = end + 1;
  }
  return false;
}

// The chosen file: checked, written back, the dialog ended.
void Choose(HWND dialog, FileDialogState& s, std::string path) {
  OPENFILENAME& ofn = *s.Ofn;
  const std::size_t slash = path.rfind('/');
  std::string name = path.substr(slash + 1);
  if (name.find('.') == std::string::npos && !s.DefaultExtension.empty()) {
    name += "." + s.DefaultExtension;
    path += "." + s.DefaultExtension;
  }
  if (path.size() + 1 > ofn.nMaxFile || path.size() >= PATH_MAX) {
    Complain(dialog, path + "\nThe path is too long.");
    return;
  }
  if (NameTooLong(path)) {
    Complain(dialog, name + "\nThis file name is not valid: it is too long.");
    return;
  }
  const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
  // The directory must exist (as OFN_PATHMUSTEXIST asks; always, short of
  // OFN_NOVALIDATE, since a file there could be neither read nor made).
  if (!(ofn.Flags & OFN_NOVALIDATE) && !IsDirectory(directory)) {
    Complain(dialog, directory + "\nPath not found. Please check that the right directory was given.");
    return;
  }
  std::error_code ec;
  if ((ofn.Flags & OFN_FILEMUSTEXIST) && !fs::is_regular_file(path, ec)) {
    Complain(dialog, name + "\nFile not found. Please check that the right path and file name were given.");
    return;
  }
  std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
  if (s.Type >= 0) ofn.nFilterIndex = static_cast<DWORD>(s.Type + 1);
  ofn.nFileOffset = static_cast<WORD>(slash + 1);
  const std::size_t dot = name.rfind('.');
  ofn.nFileExtension = dot == std::string::npos || dot == 0 ? 0 : static_cast<WORD>(slash + 1 + dot + 1);
  if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
    const std::size_t count = std::min<std::size_t>(name.size(), ofn.nMaxFileTitle - 1);
    std::memcpy(ofn.lpstrFileTitle, name.c_str(), count);
    ofn.lpstrFileTitle[count] = 0;
  }
  EndDialog(dialog, IDOK);
}

bool TakesSeveral(const FileDialogState& s) { return !s.Save && (s.Ofn->Flags & OFN_ALLOWMULTISELECT); }

// The names as the edit shows several: separated by blanks, a name that
// holds a blank in quotes.
std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ' ';
    text += name.find(' ') == std::string::npos ? name : '"' + name + '"';
  }
  return text;
}

// The names of such a text: words between blanks, a quoted one whole.
std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    const bool quoted = text[at] == '"';
    const std::size_t start = quoted ? at + 1 : at;
    std::size_t end = text.find(quoted ? '"' : ' ', start);
    if (end == std::string::npos) end = text.size();
    names.push_back(text.substr(start, end - start));
    at = end + 1;
  }
  return names;
}

// The lines of a list of several selections that are selected, in order.
std::vector<std::string> SelectedLines(HWND list) {
  const LRESULT count = SendMessage(list, LB_GETSELCOUNT, 0, 0);
  std::vector<int> lines(static_cast<std::size_t>(std::max<LRESULT>(count, 0)));
  if (!lines.empty()) SendMessage(list, LB_GETSELITEMS, lines.size(), reinterpret_cast<LPARAM>(lines.data()));
  std::vector<std::string> texts;
  for (int line : lines) {
    std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(line), 0)), '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text.data()));
    texts.push_back(text);
  }
  return texts;
}

// Several files chosen: each checked, the directory and the names written
// back, the dialog ended.
void ChooseSeveral(HWND dialog, FileDialogState& s, const std::vector<std::string>& names) {
  OPENFILENAME& ofn = *s.Ofn;
  std::string directory;
  std::string answer;
  for (const std::string& typed : names) {
    const std::string path = Resolve(s.Directory, typed);
    const std::size_t slash = path.rfind('/');
    const std::string name = path.substr(slash + 1);
    const std::string in = slash == 0 ? "/" : path.substr(0, slash);
    if (directory.empty()) directory = in;
    if (in != directory) {
      Complain(dialog, typed + "\nThe files chosen together must be in one directory.");
      return;
    }
    if (NameTooLong(path)) {
      Complain(dialog, name + "\nThis file name is not valid: it is too long.");
      return;
    }
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
      Complain(dialog, name + "\nFile not found. Please check that the right path and file name were given.");
      return;
    }
    answer += name;
    answer += '\0';
  }
  answer = directory + '\0' + answer;
  if (answer.size() + 1 > ofn.nMaxFile) {
    Complain(dialog, directory + "\nThe names of the files chosen are too long together.");
    return;
  }
  std::memcpy(ofn.lpstrFile, answer.data(), answer.size());
  ofn.lpstrFile[answer.size()] = 0;
  if (s.Type >= 0) ofn.nFilterIndex = static_cast<DWORD>(s.Type + 1);
  ofn.nFileOffset = static_cast<WORD>(directory.size() + 1);
  ofn.nFileExtension = 0;
  if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) ofn.lpstrFileTitle[0] = 0;
  EndDialog(dialog, IDOK);
}

std::string SelectedLine(HWND list) {
  const LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return "";
  std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0)), '\0');
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  return text;
}

void OpenSelectedDirectory(HWND dialog, FileDialogState& s) {
  const std::string line = SelectedLine(GetDlgItem(dialog, FILE_DIRECTORY_LIST));
  if (line.size() < 3) return;
  const std::string name = line.substr(1, line.size() - 2);
  ChangeDirectory(dialog, s, name == ".." ? ParentOf(s.Directory) : Join(s.Directory, name));
}

// OK, Enter or a double click on a file: what the edit holds decides.
void Ok(HWND dialog, FileDialogState& s) {
  if (GetFocus() == GetDlgItem(dialog, FILE_DIRECTORY_LIST) &&
      !SelectedLine(GetDlgItem(dialog, FILE_DIRECTORY_LIST)).empty()) {
    OpenSelectedDirectory(dialog, s);
    return;
  }
  std::string typed = Trim(GetDlgItemString(dialog, FILE_NAME_EDIT));
  if (typed.empty()) return;
  if (TakesSeveral(s)) {
    // Several names, unless the whole text names something (a name with
    // blanks typed without quotes).
    const std::vector<std::string> names = SplitNames(typed);
    std::error_code ec;
    if (names.size() > 1 && !fs::exists(Resolve(s.Directory, typed), ec)) {
      ChooseSeveral(dialog, s, names);
      return;
    }
    if (names.size() == 1) typed = names[0];
  }
  const std::string path = Resolve(s.Directory, typed);
  if (path.size() >= PATH_MAX) {
    Complain(dialog, typed + "\nThe path is too long.");
    return;
  }
  const std::size_t slash = path.rfind('/');
  const std::string last = path.substr(slash + 1);
  if (HasWildcards(last)) {
    // A new mask, perhaps in another directory.
    const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
    const std::string oldMask = s.Mask;
    s.Mask = last;
    if (!ChangeDirectory(dialog, s, directory)) s.Mask = oldMask;
    return;
  }
  if (IsDirectory(path)) {
    ChangeDirectory(dialog, s, path);
    return;
  }
  Choose(dialog, s, path);
}

// Where the dialog starts: the initial text's directory (or the given
// initial one, or the working directory), and its mask or name.
void Start(FileDialogState& s, std::string* name) {
  const OPENFILENAME& ofn = *s.Ofn;
  std::string initial = ofn.lpstrFile ? Trim(ofn.lpstrFile) : "";
  std::error_code ec;
  const std::string working = Resolve("/", fs::current_path(ec).string());
  const std::string base =
      ofn.lpstrInitialDir && *ofn.lpstrInitialDir ? Resolve(working, ofn.lpstrInitialDir) : working;
  std::string directory = base;
  std::string rest = initial;
  const std::size_t slash = initial.rfind('/');
  if (slash != std::string::npos) {
    directory = Resolve(base, initial.substr(0, slash + 1));
    rest = initial.substr(slash + 1);
  } else if (!initial.empty() && IsDirectory(Resolve(base, initial))) {
    directory = Resolve(base, initial);
    rest.clear();
  }
  s.Directory = directory;
  s.Types = ParseFilter(ofn.lpstrFilter);
  const DWORD wanted = ofn.nFilterIndex;
  if (!s.Types.empty()) s.Type = wanted >= 1 && wanted <= s.Types.size() ? static_cast<int>(wanted - 1) : 0;
  if (HasWildcards(rest)) {
    // The initial text's own mask; the type box shows the type of that
    // mask when there is one.
    s.Mask = rest;
    for (std::size_t i = 0; i < s.Types.size(); ++i) {
      if (SameMask(s.Types[i].Mask, rest)) {
        s.Type = static_cast<int>(i);
        break;
      }
    }
  } else {
    // The filter's mask, else all the files of the initial name's kind.
    const std::string ext = ExtensionOf(rest);
    s.Mask = s.Type >= 0 ? s.Types[static_cast<std::size_t>(s.Type)].Mask : !ext.empty() ? "*." + ext : "*.*";
  }
  *name = rest;
  s.DefaultExtension = ofn.lpstrDefExt ? ofn.lpstrDefExt : ExtensionOf(rest.empty() ? s.Mask : rest);
}

// The type box: the filter's descriptions, or empty and disabled without one.
void FillTypes(HWND dialog, const FileDialogState& s) {
  HWND box = GetDlgItem(dialog, FILE_TYPE_COMBO);
  if (box == nullptr) return;
  SendMessage(box, CB_RESETCONTENT, 0, 0);
  for (const FileType& type : s.Types) {
    SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.Description.c_str()));
  }
  SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(s.Type), 0);
  EnableWindow(box, s.Types.empty() ? FALSE : TRUE);
}

// Another type chosen: its mask in the edit and the files it lists, in the
// same directory.
void ChooseType(HWND dialog, FileDialogState& s) {
  const LRESULT chosen = SendDlgItemMessage(dialog, FILE_TYPE_COMBO, CB_GETCURSEL, 0, 0);
  if (chosen < 0 || chosen >= static_cast<LRESULT>(s.Types.size())) return;
  s.Type = static_cast<int>(chosen);
  const std::string oldMask = s.Mask;
  s.Mask = s.Types[static_cast<std::size_t>(chosen)].Mask;
  if (!ChangeDirectory(dialog, s, s.Directory)) s.Mask = oldMask;
}

UINT CallHook(HWND dialog, const FileDialogState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!(s.Ofn->Flags & OFN_ENABLEHOOK) || s.Ofn->lpfnHook == nullptr) return 0;
  return s.Ofn->lpfnHook(dialog, message, wParam, lParam);
}

BOOL FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    FileDialogState& s = *reinterpret_cast<FileDialogState*>(lParam);
    States()[dialog] = &s;
    if (s.Ofn->lpstrTitle && *s.Ofn->lpstrTitle) SetWindowText(dialog, s.Ofn->lpstrTitle);
    CentreOnScreen(dialog);
    std::string name;
    Start(s, &name);
    // A starting directory that cannot be read is said, and the nearest
    // directory above it that can be is shown instead.
    std::string directory = s.Directory;
    for (bool quiet = false; !Fill(dialog, s, directory, quiet) && directory != "/"; quiet = true) {
      directory = ParentOf(directory);
      while (directory != "/" && !IsDirectory(directory)) directory = ParentOf(directory);
    }
    FillTypes(dialog, s);
    SetDlgItemText(dialog, FILE_NAME_EDIT, HasWildcards(name) || name.empty() ? s.Mask.c_str() : name.c_str());
    SendDlgItemMessage(dialog, FILE_NAME_EDIT, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    CallHook(dialog, s, message, wParam, reinterpret_cast<LPARAM>(s.Ofn));
    return TRUE;
  }
  auto found = States().find(dialog);
  if (found == States().end()) return FALSE;
  FileDialogState& s = *found->second;
  if (message == WM_DESTROY) {
    States().erase(found);
    return FALSE;
  }
  if (CallHook(dialog, s, message, wParam, lParam)) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  const int id = static_cast<int>(LOWORD(wParam));
  const WORD code = CommandCode(lParam);
  switch (id) {
    case IDOK:
      Ok(dialog, s);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case FILE_LIST:
      if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
        HWND list = GetDlgItem(dialog, FILE_LIST);
        const std::string name = TakesSeveral(s) ? JoinNames(SelectedLines(list)) : SelectedLine(list);
        if (!name.empty()) SetDlgItemText(dialog, FILE_NAME_EDIT, name.c_str());
        if (code == LBN_DBLCLK && !name.empty()) Ok(dialog, s);
      }
      return TRUE;
    case FILE_DIRECTORY_LIST:
      if (code == LBN_DBLCLK) OpenSelectedDirectory(dialog, s);
      return TRUE;
    case FILE_TYPE_COMBO:
      if (code == CBN_SELCHANGE) ChooseType(dialog, s);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL Run(OPENFILENAME* ofn, bool save) {
  if (ofn == nullptr || ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) return FALSE;
  EnsureTemplates();
  FileDialogState state;
  state.Ofn = ofn;
  state.Save = save;
  const char* name = (ofn->Flags & OFN_ENABLETEMPLATE) && ofn->lpTemplateName ? ofn->lpTemplateName
                     : save                                                   ? "FileSave"
                     : (ofn->Flags & OFN_ALLOWMULTISELECT)                    ? "MultiFileOpen"
                                                                              : "FileOpen";
  const int result = DialogBoxParam(ofn->hInstance, name, ofn->hwndOwner, FileDialogProc,
                                    reinterpret_cast<LPARAM>(&state));
  return result == IDOK ? TRUE : FALSE;
}

}  // namespace
}  // namespace commdlg

BOOL GetOpenFileName(OPENFILENAME* ofn) { return commdlg::Run(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return commdlg::Run(ofn, true); }
