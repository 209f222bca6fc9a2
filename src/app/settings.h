// The program's numbered settings, read from the registry.
#pragma once

#include <map>
#include <optional>
#include <string_view>

namespace qv::app {

/// The registry key under which the program keeps everything.
inline constexpr std::string_view kRegistryKey = R"(Software\Orvex\Velmora.2)";

/// The numbered settings. They are read from the registry when first asked for, and never written.
class CTessikSettings {
 public:
  static constexpr int kDefaultZoomPercent = 0;

  /// The user's value, else the default, else -1.
  int Get(int key);

 private:
  std::optional<std::map<int, int>> m_values;
};

}  // namespace qv::app
