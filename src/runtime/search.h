#pragma once

#include <algorithm>
#include <functional>
#include <iterator>

namespace qv {

/// Sorts in place, by the elements or by a projection of them. Not stable, and it allocates nothing.
template <class Range, class Projection = std::identity>
void QuickSort(Range&& elements, Projection key = {}) {
  std::ranges::sort(elements, std::ranges::less{}, key);
}

/// The element of a sorted range whose key is the wanted one, or null.
template <class Range, class Key, class Projection = std::identity>
auto* BinarySearch(Range&& elements, const Key& wanted, Projection key = {}) {
  const auto found = std::ranges::lower_bound(elements, wanted, std::less<>{}, key);
  return found != std::end(elements) && std::invoke(key, *found) == wanted ? &*found : nullptr;
}

}  // namespace qv
