#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

/// The user's settings: typed values, by name, under keys. They are kept in the text file velmora/registry
/// under $XDG_CONFIG_HOME, in which "%" and control characters are written as "%" and two hexadecimal digits:
///
///     [Software\Maker\Program]
///     Count=dword:0000002a
///     Path=sz:/home/me/100%25.pdf
class Registry {
 public:
  /// A file that is missing or damaged reads as empty.
  static Registry Load();

  /// Replaces the file in one step, so that no reader and no crash sees half of it. Returns whether it did.
  bool Save() const;

  /// Absent also when the value has the other type.
  std::optional<uint32_t> GetDword(std::string_view key, std::string_view name) const;
  std::optional<std::u16string> GetString(std::string_view key, std::string_view name) const;

  using Value = std::variant<uint32_t, std::u16string>;
  void Set(std::string_view key, std::string_view name, Value value);

 private:
  template <class T>
  std::optional<T> Get(std::string_view key, std::string_view name) const;

  std::map<std::pair<std::string, std::string>, Value> values_;
};

}  // namespace platform
