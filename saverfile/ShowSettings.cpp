/*
 * Defines the shared entry record, which starts with the header's defaults.
 */
#include "saverfile/ShowSettings.h"

ShowSettings TheShowSettings;
