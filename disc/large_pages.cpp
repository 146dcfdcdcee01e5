#include "disc/large_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace disc {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kLargeFrom = kHugePage;  // below this the heap serves as well

size_t roundUp(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

}  // namespace

void* allocateLarge(size_t bytes) {
  if (bytes < kLargeFrom) {
    void* memory = std::calloc(1, bytes ? bytes : 1);
    if (!memory) throw std::bad_alloc();
    return memory;
  }
  // Map one huge page more than needed and trim, so that the block starts on a huge page.
  const size_t size = roundUp(bytes);
  void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  const uintptr_t end = start + size + kHugePage;
  if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);  // a hint: fine if refused
  return reinterpret_cast<void*>(aligned);
}

void reserveInLargePages(std::u16string& text, size_t units) {
  text.reserve(units);
  const size_t bytes = units * sizeof(char16_t);
  if (bytes < kLargeFrom) return;
  // The buffer is the heap's, mapped and not yet touched: the advice covers its whole huge pages.
  const auto start = reinterpret_cast<uintptr_t>(text.data());
  const uintptr_t from = (start + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t to = (start + bytes) & ~(kHugePage - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);  // a hint: fine if refused
}

void releaseLarge(void* memory, size_t bytes) {
  if (!memory) return;
  if (bytes < kLargeFrom) {
    std::free(memory);
    return;
  }
  ::munmap(memory, roundUp(bytes));
}

}  // namespace disc
