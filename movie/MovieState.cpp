/*
 * Holds the shared movie record; resetting it deletes neither files nor frame.
 */
#include "movie/MovieState.h"

MovieState TheMovieState;

void ResetMovieRecords() { TheMovieState = MovieState{}; }
