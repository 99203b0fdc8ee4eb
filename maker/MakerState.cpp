/*
 * Holds the one program-wide record, which a reset replaces with default values.
 */
#include "maker/MakerState.h"

MakerState TheMakerState;

void ResetMakerState() { TheMakerState = MakerState{}; }
