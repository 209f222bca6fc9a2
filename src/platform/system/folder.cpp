/*
 * Resolves typed paths, lists folders and reads access dates, converting between UTF-16 and the
 * system's UTF-8, with a failure showing as the unchanged path, an empty listing or no value.
 */
#include "platform/system/folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/system/utf.h"

namespace platform {

namespace fs = std::filesystem;

std::u16string AbsolutePath(std::u16string_view path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(ToUtf8(path), error);
  if (error) return std::u16string(path);
  // A path that is already normal keeps its links as they were named.
  if (absolute == absolute.lexically_normal()) return ToUtf16(absolute.native());
  // Only the file system knows where ".." leads after a link.
  const fs::path folder = fs::canonical(absolute.parent_path(), error);
  // The last name is put back unresolved, so a file that is itself a link keeps its own name.
  return ToUtf16((error ? absolute : folder / absolute.filename()).native());
}

std::u16string DeviceRoot() {
  const char* setting = std::getenv("VELMORA_DEVICE_ROOT");
  std::u16string root = setting ? AbsolutePath(ToUtf16(setting)) : std::u16string();
  while (root.ends_with(u'/')) root.pop_back();
  return root;
}

void ListFolder(std::u16string_view path, const std::function<bool(FolderEntry)>& visit) {
  std::error_code error;
  // The added slash makes the empty string, which DeviceRoot may return, name the root folder.
  for (fs::directory_iterator entry(ToUtf8(path) + '/', error); !error && entry != end(entry);
       entry.increment(error)) {
    std::error_code unknown_kind;
    const std::string name = entry->path().filename();
    // A broken link fails both tests of its kind without ending the walk, because the loop watches
    // a different error variable.
    const bool is_folder = entry->is_directory(unknown_kind);
    if (!visit({.name = ToUtf16(name),
                .is_folder = is_folder,
                .is_hidden = name.starts_with('.'),
                .is_system = !is_folder && !entry->is_regular_file(unknown_kind)})) {
      return;
    }
  }
}

std::optional<std::chrono::year_month_day> LastAccessDate(std::u16string_view path) {
  struct stat status;
  if (stat(ToUtf8(path).c_str(), &status) != 0) return std::nullopt;
  return std::chrono::floor<std::chrono::days>(
      std::chrono::sys_seconds(std::chrono::seconds(status.st_atime)));
}

}  // namespace platform
