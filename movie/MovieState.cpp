#include "movie/MovieState.h"

MovieState TheMovieState;
std::int16_t ScreenWidth = 0;
std::int16_t ScreenHeight = 0;
