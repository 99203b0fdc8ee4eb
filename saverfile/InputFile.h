// A file opened for reading with sharing allowed, closed when it goes.
#pragma once

#include "platform/kernel/File.h"

#include <string>

class InputFile {
 public:
  explicit InputFile(const std::string& path) : file_(OpenFile(path, OF_READ | OF_SHARE_DENY_NONE)) {}
  ~InputFile() {
    if (file_ != HFILE_ERROR) _lclose(file_);
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  bool IsOpen() const { return file_ != HFILE_ERROR; }
  HFILE Handle() const { return file_; }

 private:
  HFILE file_;
};
