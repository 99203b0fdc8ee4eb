// Whether a file can be an entry of the list: its path must fit an entry
// text, and the file must be a picture (a BMP or a photo) or a movie. The command-line maker
// checks each file it is given here, and the maker's dialogs check a
// chosen file the same way, so that no saver is made that could only show
// " Can not find: " for it.
#pragma once

#include <string>

enum class EntryFileStatus {
  Usable,             // a picture or a movie (Kind says which)
  PathHasComma,       // an entry's path ends at its first comma: this one cannot be stored
  Unreadable,         // it cannot be opened (Error)
  NotAFile,           // it is a folder, a device, ...
  Empty,              // it holds no byte
  NotPictureOrMovie,  // its first bytes are those of no picture and no movie
};

enum class EntryFileKind { None, Bitmap, Movie };

struct EntryFileCheck {
  EntryFileStatus Status = EntryFileStatus::Usable;
  EntryFileKind Kind = EntryFileKind::None;
  int Error = 0;
};

// True when path can be the path of an entry text: it holds no comma.
bool PathFitsEntry(const std::string& path);

// Checks path as above; the comma first, then the file.
EntryFileCheck CheckEntryFile(const std::string& path);

// Why a file with this status cannot be an entry, as the end of a
// sentence that names it ("is empty"); empty for Usable and Unreadable,
// whose reason is the error's.
std::string EntryFileProblem(EntryFileStatus status);
