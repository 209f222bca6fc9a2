#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qv::test {

/// A fresh folder that stands in for the user's settings, runtime folder and device, in an English locale.
/// The folder and the changes to the environment last as long as the object.
class ScratchHome {
 public:
  ScratchHome();
  ScratchHome(const ScratchHome&) = delete;
  ~ScratchHome();

  /// What the folder browser calls "My Device".
  std::filesystem::path Device() const { return root_ / "device"; }
  std::filesystem::path RegistryFile() const { return root_ / "config/velmora/registry"; }

  /// Writes a file, with any folders that lead to it, and returns its full path. A relative path starts at
  /// `Device`.
  std::string Write(const std::filesystem::path& path, std::string_view contents = "") const;

  void SetVariable(const std::string& name, const std::string& value);

 private:
  std::filesystem::path root_;
  std::map<std::string, std::optional<std::string>> saved_variables_;
};

/// Empty when the file cannot be read.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace qv::test
