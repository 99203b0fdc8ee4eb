// The one new saver file being written, kept under a name that a signal
// handler can read. A save that is killed (SIGTERM, SIGINT, SIGHUP) would
// leave its partial ".gmsave-XXXXXX" file beside the target; the handlers
// installed here remove it and then end the program as the signal would
// have. SIGKILL cannot be caught: such a file may then be left behind,
// and is safe to delete.
#pragma once

#include <string>

// Makes a unique file from pattern (mkstemp's "XXXXXX" form, changed in
// place) and records it as the pending save. The signals are held off
// meanwhile, so none finds a file made but not yet recorded. Returns the
// open descriptor, or -1 with errno set. One save is pending at a time: a
// file still pending is removed first.
int CreatePendingSave(std::string& pattern);

// Renames the pending file to target and forgets it, with the signals held
// off, so that none comes between the rename and the forgetting (and
// removes what now has the name). Returns 0 or the errno of the rename;
// after a failure the file is still pending.
int CommitPendingSave(const std::string& target);

// Removes the pending file, if any, and forgets it.
void DiscardPendingSave();

// Installs handlers for SIGTERM, SIGINT and SIGHUP that remove the pending
// file and then end the program with the signal's usual status (the
// signal is raised again with its default action). A signal that is
// ignored when this is called stays ignored.
void RemovePendingSaveOnSignals();
