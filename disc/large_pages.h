#pragma once
// Memory for the loader's big arrays, in 2 MiB pages where the kernel offers them. The loader
// visits the lines of a large disc in sorted, that is random, order: with 4 KiB pages nearly every
// visit misses the TLB, and each fresh page costs a fault of its own.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

namespace disc {

// Zeroed memory of at least `bytes`; small requests come from the ordinary heap.
void* allocateLarge(size_t bytes);
void releaseLarge(void* memory, size_t bytes);

// Room for `units` in `text`, its pages 2 MiB ones where the kernel offers them: a large text's
// first touch of each 4 KiB page would be a fault of its own.
void reserveInLargePages(std::u16string& text, size_t units);

template <typename T>
struct LargePageAllocator {
  using value_type = T;
  LargePageAllocator() = default;
  template <typename U>
  LargePageAllocator(const LargePageAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(allocateLarge(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { releaseLarge(p, n * sizeof(T)); }

  template <typename U>
  bool operator==(const LargePageAllocator<U>&) const noexcept { return true; }
};

}  // namespace disc
