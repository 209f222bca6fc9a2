/*
 * Answers numbered settings from a map of defaults that registry values override. The map is
 * loaded at the first Get and then kept, so later changes in the registry do not show in the same
 * object.
 */
#include "app/settings.h"

#include "platform/system/registry.h"

namespace qv::app {
namespace {

std::map<int, int> LoadSettings() {
  // This map also decides which keys are looked up at all: a setting without a default here is
  // never read from the registry, and Get returns -1 for it.
  std::map<int, int> values = {{CTessikSettings::kDefaultZoomPercent, 75}};
  const auto registry = platform::Registry::Load();
  for (auto& [key, value] : values) {
    value = static_cast<int>(registry.GetDword(kRegistryKey, std::to_string(key)).value_or(value));
  }
  return values;
}

}  // namespace

int CTessikSettings::Get(int key) {
  if (!m_values) m_values = LoadSettings();
  const auto found = m_values->find(key);
  return found == m_values->end() ? -1 : found->second;
}

}  // namespace qv::app
