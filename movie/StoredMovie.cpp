#include "movie/StoredMovie.h"

#include "movie/MovieState.h"
#include "platform/kernel/EndSignals.h"
#include "platform/kernel/File.h"
#include "platform/kernel/ProgramEnd.h"
#include "platform/kernel/RunTimeError.h"
#include "platform/kernel/TempFile.h"
#include "saverfile/ImageList.h"
#include "saverfile/ImageTrailer.h"
#include "saverfile/ParseEntry.h"
#include "saverfile/ShowSettings.h"
#include "saverfile/StartupValues.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Pieces of a megabyte: few calls for a large movie, and each is over in
// milliseconds, so an end asked for during the copy is seen at once.
constexpr long COPY_BLOCK = 1L << 20;

// ParseCurrentEntry has moved Current on: the shown entry is the one
// before it, the last one when Current has wrapped to 1.
int ShownSlot() {
  const ImageList& list = TheImageList;
  const int slot = list.Current > 1 ? list.Current - 1 : list.Count;
  return slot >= 1 && slot <= MAX_IMAGES ? slot : 0;
}

void Close(HFILE file, const std::string& what) {
  if (_lclose(file) == HFILE_ERROR) RunTimeError(LastFileError(), "closing " + what);
}

}  // namespace

void ExtractStoredMovie() {
  ShowSettings& show = TheShowSettings;
  const int slot = ShownSlot();
  // A copy that no slot keeps would never be deleted.
  if (slot == 0) return;
  std::string& cached = TheMovieState.TempMovieNames[static_cast<std::size_t>(slot)];
  if (!cached.empty()) {
    show.ImagePath = cached;
    return;
  }
  const HFILE program = OpenFile(TheStartupValues.ProgramPath, OF_READ | OF_SHARE_DENY_NONE);
  if (program == HFILE_ERROR) return;
  if (_llseek(program, show.Location, FILE_BEGIN) != show.Location) {
    RunTimeError(LastFileError(), "positioning in the program's file " + TheStartupValues.ProgramPath);
  }
  std::string temp = GetTempFileName("GM");
  // A movie of today's containers keeps its ending: the device opens it
  // by that ending, not as an AVI file.
  const std::string ending = ContainerEnding(show.ImagePath);
  if (!temp.empty() && !ending.empty()) {
    const std::string named = temp + ending;
    if (std::rename(temp.c_str(), named.c_str()) == 0) {
      temp = named;
    } else {
      std::remove(temp.c_str());
      temp.clear();
    }
  }
  const HFILE copy = temp.empty() ? HFILE_ERROR : OpenFile(temp, OF_CREATE | OF_READWRITE | OF_SHARE_DENY_NONE);
  if (copy == HFILE_ERROR) {
    // A name made but not usable would be left behind: nobody knows it.
    if (!temp.empty()) std::remove(temp.c_str());
    Close(program, "the program's file");
    return;
  }
  // Known from now on, so that an end during the copy deletes it too.
  cached = temp;
  static const bool endStepAdded = (AtProgramEnd(EndStage::Files, DeleteTempMovies), true);
  (void)endStepAdded;
  std::vector<char> block(static_cast<std::size_t>(COPY_BLOCK));
  std::int64_t remaining = static_cast<std::int64_t>(StoredDataEnd()) - show.Location;
  while (remaining > 0) {
    // A signal that ends the program does not wait for the rest of the
    // copy: the part copied goes, and the program ends as it asks.
    if (EndSignalled()) {
      _lclose(copy);
      _lclose(program);
      std::remove(temp.c_str());
      cached.clear();
      EndProgram(0);
    }
    const long want = static_cast<long>(std::min<std::int64_t>(remaining, COPY_BLOCK));
    const long got = _lread(program, block.data(), want);
    if (got < 0) RunTimeError(LastFileError(), "reading a stored movie of " + TheStartupValues.ProgramPath);
    // The stored data may be said to end beyond the file: the copy ends
    // with the file.
    if (got == 0) break;
    const long written = _lwrite(copy, block.data(), got);
    if (written < 0) RunTimeError(LastFileError(), "writing " + temp);
    if (written != got) RunTimeError(ERROR_DISK_WRITE, "writing " + temp);
    remaining -= got;
  }
  Close(copy, temp);
  Close(program, "the program's file");
  show.ImagePath = temp;
}

void DeleteTempMovies() {
  for (std::string& name : TheMovieState.TempMovieNames) {
    if (name.empty()) continue;
    std::remove(name.c_str());
    name.clear();
  }
}
