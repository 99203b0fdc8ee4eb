// glimmer-make [--no-store] OUTPUT "Description" ENTRY...
//
// Makes a saver OUTPUT from the Glimmer program at programPath. Each ENTRY
// is an image-entry text as in CONTROL.INI (it has a comma) or a plain
// file path, which gets the settings of a new entry: black background, 10
// seconds, delay 10, Floating. Messages go to out and err; the result is
// the exit status.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

constexpr int EXIT_USAGE = 2;

int RunGlimmerMake(const std::vector<std::string>& args, const std::string& programPath,
                   std::ostream& out, std::ostream& err);

// The glimmer program beside the running glimmer-make.
std::string GlimmerBesideTool();
