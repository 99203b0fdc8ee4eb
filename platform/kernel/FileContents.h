// Whole-file reads and crash-safe whole-file replacement, used by the
// profile functions. Not part of the platform's public surface.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace kernel {

// The whole content of path, or nullopt with *error set to the errno of
// the failure (ENOENT for a file that does not exist).
std::optional<std::string> ReadFileContents(const std::string& path, int* error);

// Replaces path with content so that a reader sees either the old file or
// the new one, never a mix: the content goes to a temporary file in the
// same directory, which is then renamed over path. An existing file keeps
// its permission bits; a new one gets newFileMode. A symbolic link is
// followed, so the file it names is replaced and the link stays.
bool ReplaceFileContents(const std::string& path, std::string_view content, mode_t newFileMode);

}  // namespace kernel
