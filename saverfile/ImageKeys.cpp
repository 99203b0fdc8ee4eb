#include "saverfile/ImageKeys.h"

#include "platform/kernel/Profile.h"
#include "saverfile/EntryText.h"
#include "saverfile/ImageList.h"
#include "saverfile/StartupValues.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char CONTROL_INI[] = "CONTROL.INI";
// A profile value comes through a buffer of this size, so at most 143
// characters of it are read.
constexpr int PROFILE_BUFFER_SIZE = 144;
constexpr char NOT_FOUND[] = "Not Found";

void WriteImageKey(int n, const char* value) {
  WritePrivateProfileString(TheStartupValues.SaverSection.c_str(), ImageKeyName(n).c_str(), value, CONTROL_INI);
}

}  // namespace

std::string ImageKeyName(int n) { return "image" + std::to_string(n); }

void LoadImageKeys() {
  ImageList& list = TheImageList;
  if (list.Count != 0) return;
  list.Current = 1;
  for (int n = 1; n <= MAX_IMAGES; ++n) {
    char buffer[PROFILE_BUFFER_SIZE] = {};
    GetPrivateProfileString(TheStartupValues.SaverSection.c_str(), ImageKeyName(n).c_str(), NOT_FOUND, buffer,
                            PROFILE_BUFFER_SIZE, CONTROL_INI);
    if (std::strcmp(buffer, NOT_FOUND) == 0) break;
    ++list.Count;
    list.Entries[static_cast<std::size_t>(list.Count)] = buffer;
  }
}

void StoreCurrentEntry(const std::string& text) {
  ImageList& list = TheImageList;
  if (list.Current < 1) return;
  if (list.Current > list.Count + 1) list.Current = static_cast<std::int16_t>(list.Count + 1);
  if (list.Current > list.Count) list.Count = list.Current;
  if (list.Count > MAX_IMAGES) {
    list.Count = MAX_IMAGES;
    list.Current = MAX_IMAGES;
  }
  std::string& entry = list.Entries[static_cast<std::size_t>(list.Current)];
  entry = CutToEntryLimit(text);
  WriteImageKey(list.Current, entry.c_str());
}

void DeleteCurrentEntry() {
  ImageList& list = TheImageList;
  const int count = std::min<int>(list.Count, MAX_IMAGES);
  if (list.Current < 1 || list.Current > count) return;
  const ImageList copy = list;
  int next = 0;
  for (int k = 1; k <= count; ++k) {
    if (k == copy.Current) continue;
    ++next;
    list.Entries[static_cast<std::size_t>(next)] = copy.Entries[static_cast<std::size_t>(k)];
    WriteImageKey(next, list.Entries[static_cast<std::size_t>(next)].c_str());
  }
  WriteImageKey(count, nullptr);
  list.Entries[static_cast<std::size_t>(count)].clear();
  list.Count = static_cast<std::int16_t>(count - 1);
}
