// Paths and folders.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Puts the current folder before a relative path. A folder that is reached by way of "." or ".." gets its
/// real name, so that a file has one path however it was typed.
std::u16string AbsolutePath(std::u16string_view path);

/// The path up to and including its last "/", and what follows that.
constexpr std::u16string_view FolderOf(std::u16string_view path) {
  return path.substr(0, path.rfind(u'/') + 1);
}
constexpr std::u16string_view FileNameOf(std::u16string_view path) {
  return path.substr(FolderOf(path).size());
}

/// The top of the device's storage, without a closing "/": the root of the file system, which is the empty
/// string, unless the environment names another folder in VELMORA_DEVICE_ROOT.
std::u16string DeviceRoot();

struct FolderEntry {
  std::u16string name;
  bool is_folder = false;
  bool is_hidden = false;  ///< Its name starts with a dot.
  bool is_system = false;  ///< Neither a folder nor a regular file: a pipe, a device, a broken link.
};

/// Shows `visit` the entries of a folder, in no order, until it returns false. Links count as what they lead
/// to. A folder that cannot be read has no entries.
void ListFolder(std::u16string_view path, const std::function<bool(FolderEntry)>& visit);

/// The day, in UTC, on which the file was last read.
std::optional<std::chrono::year_month_day> LastAccessDate(std::u16string_view path);

}  // namespace platform
