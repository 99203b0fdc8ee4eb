// Writing a new saver file: the program image of the running program, the
// files of the list when they are stored, the trailer, the stamp and the
// module description. The file is written under a temporary name in the
// target directory and renamed into place only when it is complete, so a
// failed save leaves no broken saver and keeps a file it would replace.
#pragma once

#include "saverfile/ImageList.h"

#include <cstdint>
#include <string>

enum class SaveStatus {
  Saved,
  ProgramUnreadable,  // the program file cannot be opened (Error)
  NotGlimmerProgram,  // it has no saver record in its ELF headers
  CannotCreate,       // the new file cannot be made or moved into place (Error)
  EntryFileMissing,   // the file of entry Entry cannot be opened (Entry, Path, Error)
  IoError,            // a read or write failed after the files were open (Path, Error)
  TargetNotAFile,     // the new file's path names something else than a regular file (Path, Kind)
  TargetIsRunning,    // it names the running program (Path)
  TargetIsProgram,    // it names the program file the saver is copied from (Path)
};

struct SaveResult {
  SaveStatus Status = SaveStatus::Saved;
  int Error = 0;        // the errno behind a failure
  int Entry = 0;        // list position, for EntryFileMissing
  std::string Path;     // the file concerned: the program, the new file or the entry's file
  std::string Kind;     // for TargetNotAFile: what the path names ("FIFO", "directory", ...)
  std::int32_t TrailerOffset = 0;  // where the new file's trailer begins, once saved
  std::int32_t ImageSize = 0;      // the program image copied, once saved
};

// Makes the saver newPath from the program file programPath and entries 1
// to Count of list. With storeFiles each entry's file (its EntryPath) is
// copied in and its Location is its offset; without, every Location is 0.
// The description is cut to 30 characters. The new file gets mode 0755; an
// existing file at newPath is replaced only by a complete saver, and only
// when CheckSaveTarget allows it (a link at newPath is followed and the
// file it points to is replaced). Nothing of the program-wide records is
// read or changed.
SaveResult WriteSaverFile(const std::string& programPath, const std::string& newPath,
                          const std::string& description, const ImageList& list, bool storeFiles);
