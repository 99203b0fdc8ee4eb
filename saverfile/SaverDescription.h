// A new saver's description. It names the saver's CONTROL.INI section,
// "Screen Saver." followed by it, so it must come back from the file as it
// was written: a ']' would end the section's name there and a line break
// its line, and blanks at the ends of a name are not read back.
#pragma once

#include <string>
#include <string_view>

// Why typed cannot be a saver's description (a ']' or a control character
// in it), or empty when it can.
std::string DescriptionProblem(std::string_view typed);

// The description as a saver holds it: without blanks at either end, cut
// to at most 30 bytes between characters (UTF-8), and again without
// blanks at the end of the cut.
std::string StoredDescription(std::string_view typed);

// typed without blanks at either end.
std::string TrimmedDescription(std::string_view typed);
