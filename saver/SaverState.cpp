#include "saver/SaverState.h"

SaverState TheSaverState;
