// One reset of everything the program keeps between its start and its
// end: the records of the list and the shown entry, the session, the show,
// the movie, the saver window, the maker, the random generator and the
// photo decoded ahead. The program's start calls it, and so does every
// test fixture, so that no test sees what one before it left.
#pragma once

void ResetProgramRecords();
