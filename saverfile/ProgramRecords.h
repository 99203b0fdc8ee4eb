// The program-wide records of the list and the shown entry: the image
// list, the parsed entry and the start-up values, and their reset to the
// values the program starts with.
#pragma once

#include "saverfile/ImageList.h"
#include "saverfile/ShowSettings.h"
#include "saverfile/StartupValues.h"

void ResetSaverFileRecords();
