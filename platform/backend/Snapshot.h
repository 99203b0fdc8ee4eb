// Writes the screen as a PNG file: what a script's "snapshot" command
// and a test looking at the screen both need.
#pragma once

#include "platform/backend/Framebuffer.h"

#include <string>

// Writes every pixel of screen as 8-bit RGB. Returns false and sets
// *error when the file cannot be written.
bool WriteScreenPng(const Framebuffer& screen, const std::string& path, std::string* error);
