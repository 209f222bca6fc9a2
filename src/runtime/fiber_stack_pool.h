#pragma once

#include <bitset>
#include <cstddef>
#include <span>

namespace qv {

class AppContext;

/// The stacks that fibers run on: mapped once, outside the memory budget, each above a guard page. Only the
/// pages that a fiber touches take up memory, and those beyond its first 64 KB are given back when it ends.
class FiberStackPool {
 public:
  static constexpr size_t kStackCount = 16;
  static constexpr size_t kStackSize = size_t{1} << 20;

  FiberStackPool();
  FiberStackPool(const FiberStackPool&) = delete;
  ~FiberStackPool();

  /// Raises `OutOfMemory` when all are in use, and `LimitExceeded` when none could be mapped.
  std::span<std::byte> Alloc(AppContext& ctx);
  void Free(std::span<std::byte> stack);

 private:
  std::byte* region_ = nullptr;
  std::bitset<kStackCount> in_use_;
};

}  // namespace qv
