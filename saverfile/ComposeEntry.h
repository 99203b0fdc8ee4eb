// Writing an image-entry text from the settings of one entry.
#pragma once

#include "saverfile/ShowSettings.h"

#include <string>

// "path,red,green,blue,seconds,delay" and, when any option is on, a comma
// and the option words in their fixed order: "Flip", then ",Twirl",
// ",Invert", ",Floating", ",Centered", ",Left-Right", ",FadeOut", ",Wipe",
// ",DropOut". Without Flip the words start with a comma, so two commas
// follow the delay. The text is cut to 255 characters.
std::string ComposeEntryText(const ShowSettings& settings);
