// Where a new saver may be written. The output path may name a symbolic
// link, which is followed: the saver replaces the file it points to, in
// that file's folder. What the path finally names must be a regular file
// or nothing yet, and never the running program or the program image the
// saver is copied from (the same file under any name: device and inode
// are compared). Both the command-line maker and the maker's save dialog
// check their output here before anything is written.
#pragma once

#include <string>

enum class SaveTargetStatus {
  Writable,          // Path may be written (it is a regular file or does not exist)
  NotAFile,          // Path exists and is not a regular file (Kind says what it is)
  IsRunningProgram,  // Path is the program that is running
  IsProgramImage,    // Path is the program image the saver is made from
  Unresolvable,      // the links cannot be followed (Error: ELOOP, EACCES, ...)
};

struct SaveTarget {
  SaveTargetStatus Status = SaveTargetStatus::Writable;
  // The file to write: the output path, or where its links lead.
  std::string Path;
  // For NotAFile: "directory", "FIFO", "character device", ...
  std::string Kind;
  int Error = 0;
};

SaveTarget CheckSaveTarget(const std::string& outputPath, const std::string& programPath);
