// Movies stored inside a made saver are played from a temporary copy: the
// device reads files by name. Each list position's movie is copied once a
// run and the copies are deleted when the saver window goes, or at the
// program's end (ProgramEnd.h) however it ends.
#pragma once

// Points TheShowSettings.ImagePath at a temporary copy of the shown
// entry's stored movie, made with the prefix "GM" the first time the entry
// is shown and reused after. Leaves ImagePath as it is when the program's
// file cannot be opened or no temporary file can be made. The copy runs
// from Location to StoredDataEnd, or to the end of the file when that
// comes first, in pieces of a megabyte; an ending signal (EndSignals.h)
// seen between them deletes the part copied and ends the program. An I/O
// error once the files are open is a run-time error.
void ExtractStoredMovie();

// Deletes every temporary movie file (failures ignored) and empties the
// names.
void DeleteTempMovies();
