/*
 * Keeps the list of recent files in the registry, one value per place, named "0" to "9". The list
 * itself belongs to the caller; adding and pruning change it in memory and then write it back
 * whole.
 */
#include "app/recent_files.h"

#include <algorithm>

#include "app/settings.h"
#include "platform/system/file.h"
#include "platform/system/registry.h"

namespace qv::app {
namespace {

std::string RecentFilesKey() { return std::string(kRegistryKey) + "\\RecentFiles"; }

}  // namespace

RecentFiles LoadRecentFiles() {
  const auto registry = platform::Registry::Load();
  RecentFiles files;
  for (size_t i = 0; i < files.size(); ++i) {
    // A missing value becomes an empty string, which marks a free place.
    files[i] = registry.GetString(RecentFilesKey(), std::to_string(i)).value_or(CString());
  }
  return files;
}

void SaveRecentFiles(const RecentFiles& files) {
  auto registry = platform::Registry::Load();
  // Empty places are written as well, so that they replace paths stored there earlier.
  for (size_t i = 0; i < files.size(); ++i) registry.Set(RecentFilesKey(), std::to_string(i), files[i]);
  registry.Save();
}

void AddRecentFile(RecentFiles& files, CString path) {
  // The search stops before the last place, so a path that is not found lands on the last, which
  // is the one to lose. Either way the rotation brings it to the front and moves the ones before
  // it back by one: adding C to A, B, C, D gives C, A, B, D.
  const auto place = std::find(files.begin(), files.end() - 1, path);
  *place = std::move(path);
  std::rotate(files.begin(), place, place + 1);
  SaveRecentFiles(files);
}

void PruneRecentFiles(RecentFiles& files) {
  // Places that are already free do not count as removed, so a list with nothing but gaps is not
  // saved again. The remaining entries keep their order.
  const auto freed = std::ranges::remove_if(
      files, [](const CString& path) { return !path.empty() && !platform::File().Open(path); });
  if (freed.empty()) return;
  // remove_if leaves moved-from strings of unspecified content at the tail, so they are emptied
  // explicitly.
  std::ranges::fill(freed, CString());
  SaveRecentFiles(files);
}

}  // namespace qv::app
