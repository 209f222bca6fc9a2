#pragma once

#include "runtime/owned.h"
#include "runtime/shared_ref.h"

namespace qv {

/// Makes an object on the budgeted heap and returns its holder: a `SharedRef` for a `RefCounted` object, else
/// an `Owned`. A constructor that takes the context first is given it. Raises `OutOfMemory`, and whatever the
/// constructor raises, leaving nothing behind.
template <class T, class... Args>
auto New(AppContext& ctx, Args&&... args) {
  using Holder = std::conditional_t<std::is_base_of_v<RefCounted, T>, SharedRef<T>, Owned<T>>;
  if constexpr (!std::is_aggregate_v<T> && std::is_constructible_v<T, AppContext&, Args...>) {
    return Holder::Adopt(ConstructOnHeap<T>(ctx, ctx, std::forward<Args>(args)...));
  } else {
    return Holder::Adopt(ConstructOnHeap<T>(ctx, std::forward<Args>(args)...));
  }
}

}  // namespace qv
