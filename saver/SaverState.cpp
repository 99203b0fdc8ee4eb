/*
 * Defines the single shared state; a reset overwrites it with default values.
 */
#include "saver/SaverState.h"

SaverState TheSaverState;

void ResetSaverRecords() { TheSaverState = SaverState{}; }
