// Wildcard masks of the file dialog, matched as DOS matched them but
// without regard to case: '*' any run of characters, '?' any one; several
// masks may be given separated by ';'; "*.*" matches every name, a dot
// in it or not. A name beginning with '.' (hidden on Linux) matches only a
// mask that itself begins with '.'.
#pragma once

#include <string>

namespace commdlg {

bool HasWildcards(const std::string& text);
bool MatchesFileMask(const std::string& name, const std::string& masks);
// The extension of a name or mask (without its dot), "" when it has none
// or it is a wildcard ("*.bmp" gives "bmp", "*.*" and "readme" give "").
std::string ExtensionOf(const std::string& name);

}  // namespace commdlg
