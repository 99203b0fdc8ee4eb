/*
 * Defines a start-up record whose fields begin with the header's defaults.
 */
#include "saverfile/StartupValues.h"

StartupValues Startup;
