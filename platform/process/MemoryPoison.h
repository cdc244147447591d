#pragma once
// Marks memory an allocator of our own holds but has not handed out, so that AddressSanitizer reports a
// touch of it as it reports a touch of a freed heap block. Without the sanitizer the calls are nothing.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define VDK_POISONS_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VDK_POISONS_MEMORY 1
#endif
#endif

#ifdef VDK_POISONS_MEMORY
#include <sanitizer/asan_interface.h>
#endif

namespace platform {

#ifdef VDK_POISONS_MEMORY
// Whether this build's sanitizer watches the marks: an allocator then hands out no room a moment after it
// was freed, so that a use after the free is still seen.
inline constexpr bool kMemoryPoisoned = true;
inline void poisonMemory(const void* start, std::size_t bytes) { ASAN_POISON_MEMORY_REGION(start, bytes); }
inline void unpoisonMemory(const void* start, std::size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(start, bytes); }
#else
inline constexpr bool kMemoryPoisoned = false;
inline void poisonMemory(const void*, std::size_t) {}
inline void unpoisonMemory(const void*, std::size_t) {}
#endif

}  // namespace platform
