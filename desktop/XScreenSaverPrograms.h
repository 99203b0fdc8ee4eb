// The "programs:" resource of ~/.xscreensaver, read as XScreenSaver reads
// it and edited so that every other byte of the file stays as it was.
//
// XScreenSaver reads the file a line at a time. A line whose last
// character before the newline is a backslash goes on into the next line,
// whatever that line holds (a "# ..." line in the middle of a value is
// part of the value, not a comment). Then "\n" becomes a newline and any
// other backslash takes the next character as it is. A line that begins
// with '#', '!' or ';' is a comment; any other is "key: value". The value
// of "programs" is one saver a line: an optional '-' (switched off), an
// optional "visual:", an optional "Name" in quotes, and a shell command.
// Savers of XScreenSaver's own defaults that the list does not name are
// added after it, so a file whose list holds only ours still lists them.
// XScreenSaver reads lines as C strings: a text with a NUL byte is not one
// these functions edit (DesktopInstall refuses it).
#pragma once

#include <string>
#include <vector>

struct XScreenSaverProgram {
  bool Enabled = true;
  std::string Visual;
  std::string Name;
  std::string Command;
};

// The savers the last "programs" resource of text lists, in order. Empty
// when it has none.
std::vector<XScreenSaverProgram> ReadXScreenSaverPrograms(const std::string& text);

// The line of the list for a saver named name that runs command: the
// name's quotes become apostrophes, and backslashes are doubled so that
// the file gives them back as they are.
std::string XScreenSaverProgramLine(const std::string& name, const std::string& command);

// text with line (from XScreenSaverProgramLine) added to its list. A list
// that begins on a line of its own gets the saver as its first line;
// otherwise the saver follows the list's last line. A file without a list
// gets one at its end; an empty text is a new file with a comment.
std::string AddXScreenSaverProgram(const std::string& text, const std::string& line);

// text without the lines of its list that run command (a line that holds
// command as it is). The list's lines around them stay as they were; a
// list that AddXScreenSaverProgram began, left empty, goes, and so does a
// file it began that holds nothing else. False when no line runs command.
bool RemoveXScreenSaverProgram(std::string& text, const std::string& command);
