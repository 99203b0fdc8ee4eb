// The fatal report for an I/O error on a file that was opened: it names
// the error number, is shown in a message box where a display exists,
// is printed on standard error, and ends the program (ProgramEnd.h) with a
// non-zero exit status.
#pragma once

#include <functional>
#include <string>

// Error numbers of the reports (the errno of the failing call when there
// is one, else one of these).
constexpr int ERROR_DISK_READ = 100;   // fewer bytes than expected, or a read failed
constexpr int ERROR_DISK_WRITE = 101;  // a write took fewer bytes than offered
constexpr int ERROR_FILE_NOT_OPEN = 103;

[[noreturn]] void RunTimeError(int errorNumber, const std::string& what);

// The user layer installs a way to show the report in a message box; tests
// install one that throws so that the fatal path can be checked.
using RunTimeErrorHandler = std::function<void(int errorNumber, const std::string& text)>;
void SetRunTimeErrorHandler(RunTimeErrorHandler handler);
// The text of the report, e.g. "Runtime error 100: reading the program's file".
std::string RunTimeErrorText(int errorNumber, const std::string& what);
