#include "saverfile/ImageKeys.h"

#include "platform/kernel/Profile.h"
#include "saverfile/SettingsWrite.h"
#include "saverfile/EntryText.h"
#include "saverfile/ImageList.h"
#include "saverfile/StartupValues.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr char CONTROL_INI[] = "CONTROL.INI";
// A profile value comes through a buffer of this size, so at most 143
// characters of it are read.
constexpr int PROFILE_BUFFER_SIZE = 144;
constexpr char NOT_FOUND[] = "Not Found";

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

SettingsWriteResult StoreCurrentEntry(const std::string& text) {
  ImageList& list = TheImageList;
  if (list.Current < 1) return {};
  int current = std::min<int>(list.Current, list.Count + 1);
  int count = std::max<int>(list.Count, current);
  if (count > MAX_IMAGES) count = current = MAX_IMAGES;
  const std::string entry = CutToEntryLimit(text);
  const SettingsWriteResult result =
      WriteSettings(TheStartupValues.SaverSection, {{ImageKeyName(current).c_str(), entry.c_str()}});
  // The list shows what the file holds: an entry that was not stored is
  // not in it.
  if (!result.Ok()) return result;
  list.Current = static_cast<std::int16_t>(current);
  list.Count = static_cast<std::int16_t>(count);
  list.Entries[static_cast<std::size_t>(current)] = entry;
  return result;
}

SettingsWriteResult DeleteCurrentEntry() {
  ImageList& list = TheImageList;
  const int count = std::min<int>(list.Count, MAX_IMAGES);
  if (list.Current < 1 || list.Current > count) return {};
  ImageList after = list;
  int next = 0;
  for (int k = 1; k <= count; ++k) {
    if (k == list.Current) continue;
    ++next;
    after.Entries[static_cast<std::size_t>(next)] = list.Entries[static_cast<std::size_t>(k)];
  }
  after.Entries[static_cast<std::size_t>(count)].clear();
  after.Count = static_cast<std::int16_t>(count - 1);

  // Every remaining entry under its new key, and the old last key gone,
  // in one replacement of the file: the keys never have a gap or a copy.
  std::vector<std::string> names;
  for (int n = 1; n <= count; ++n) names.push_back(ImageKeyName(n));
  std::vector<ProfileKey> keys;
  for (int n = 1; n < count; ++n) {
    keys.push_back({names[static_cast<std::size_t>(n - 1)].c_str(), after.Entries[static_cast<std::size_t>(n)].c_str()});
  }
  keys.push_back({names[static_cast<std::size_t>(count - 1)].c_str(), nullptr});
  const SettingsWriteResult result = WriteSettings(TheStartupValues.SaverSection, keys);
  if (result.Ok()) list = after;
  return result;
}
