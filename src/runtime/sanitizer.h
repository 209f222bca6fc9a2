/*
 * Wraps the AddressSanitizer calls that mark memory as unusable or usable and that announce a
 * change of stack. Without VELMORA_SANITIZE the same functions are empty, so callers need no
 * conditional code of their own. StartSwitch belongs just before a switch, and FinishSwitch just
 * after it, on the stack that was entered.
 */
#pragma once

#include <cstddef>

#ifdef VELMORA_SANITIZE
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

// What AddressSanitizer must be told by code that manages memory and stacks itself.

namespace qv::sanitizer {

#ifdef VELMORA_SANITIZE
inline constexpr bool kEnabled = true;
inline void Poison(const void* memory, size_t size) { __asan_poison_memory_region(memory, size); }
inline void Unpoison(const void* memory, size_t size) { __asan_unpoison_memory_region(memory, size); }
inline void StartSwitch(void** saved, const void* bottom, size_t size) {
  __sanitizer_start_switch_fiber(saved, bottom, size);
}
inline void FinishSwitch(void* saved, const void** old_bottom, size_t* old_size) {
  __sanitizer_finish_switch_fiber(saved, old_bottom, old_size);
}
#else
inline constexpr bool kEnabled = false;
inline void Poison(const void*, size_t) {}
inline void Unpoison(const void*, size_t) {}
inline void StartSwitch(void**, const void*, size_t) {}
inline void FinishSwitch(void*, const void**, size_t*) {}
#endif

}  // namespace qv::sanitizer
