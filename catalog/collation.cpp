#include "catalog/collation.h"

#include "catalog/cp1251.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <thread>

namespace catalog {
namespace {

// Lines are sorted by their ICU sort keys rather than by a comparison per pair. The first eight
// key bytes are kept in the entry itself, so most comparisons never leave the entry array.
struct KeyedLine {
  uint64_t prefix;
  const uint8_t* key;
  size_t keyLength;  // including the terminating zero byte
  size_t position;
};

bool keyLess(const KeyedLine& a, const KeyedLine& b) {
  if (a.prefix != b.prefix) return a.prefix < b.prefix;
  const size_t shorter = std::min(a.keyLength, b.keyLength);
  // Keys end in their only zero byte: equal prefixes with an end inside them are equal keys.
  if (shorter > 8) {
    if (const int c = std::memcmp(a.key + 8, b.key + 8, shorter - 8)) return c < 0;
  }
  return false;
}

bool keyEqual(const KeyedLine& a, const KeyedLine& b) { return !keyLess(a, b) && !keyLess(b, a); }

uint64_t bigEndianPrefix(const uint8_t* key, size_t length) {
  uint64_t prefix = 0;
  for (size_t i = 0; i < 8; ++i) prefix = (prefix << 8) | (i < length ? key[i] : 0);
  return prefix;
}

// Sort keys live in large blocks owned by the thread that made them.
class KeyArena {
 public:
  uint8_t* space(size_t atLeast, size_t* available) {
    if (free_ < atLeast) {
      const size_t size = std::max(atLeast, kBlock);
      blocks_.push_back(std::make_unique<uint8_t[]>(size));
      next_ = blocks_.back().get();
      free_ = size;
    }
    *available = free_;
    return next_;
  }
  void commit(size_t used) {
    next_ += used;
    free_ -= used;
  }

 private:
  static constexpr size_t kBlock = size_t{1} << 22;
  std::vector<std::unique_ptr<uint8_t[]>> blocks_;
  uint8_t* next_ = nullptr;
  size_t free_ = 0;
};

UCollator* openCollator(const std::string& icuLocale) {
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = ucol_open(icuLocale.c_str(), &status);
  if (U_FAILURE(status)) throw std::runtime_error("no collator for locale " + icuLocale);
  ucol_setStrength(collator, UCOL_SECONDARY);
  return collator;
}

void makeKeys(const UCollator* shared, std::span<const std::string_view> lines,
              std::span<KeyedLine> out, KeyArena& arena) {
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = ucol_clone(shared, &status);
  if (U_FAILURE(status)) throw std::runtime_error("cannot clone the collator");
  std::u16string text;
  for (KeyedLine& entry : out) {
    const std::string_view line = lines[entry.position];
    text.resize(line.size());
    for (size_t i = 0; i < line.size(); ++i) text[i] = cp1251ToUnicode(static_cast<unsigned char>(line[i]));
    const auto* source = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<int32_t>(text.size());

    size_t available = 0;
    uint8_t* key = arena.space(64, &available);
    auto needed = static_cast<size_t>(ucol_getSortKey(collator, source, length, key,
                                                      static_cast<int32_t>(std::min<size_t>(available, INT32_MAX))));
    if (needed > available) {
      key = arena.space(needed, &available);
      needed = static_cast<size_t>(ucol_getSortKey(collator, source, length, key, static_cast<int32_t>(needed)));
    }
    arena.commit(needed);
    entry.key = key;
    entry.keyLength = needed;
    entry.prefix = bigEndianPrefix(key, needed);
  }
  ucol_close(collator);
}

// The position of the first occurrence of every byte-identical line, in reading order: they need
// no sort key of their own.
std::vector<size_t> firstOccurrences(std::span<const std::string_view> lines) {
  size_t capacity = 16;
  while (capacity < lines.size() * 2) capacity <<= 1;
  std::vector<size_t> slots(capacity, SIZE_MAX);
  std::vector<size_t> firsts;
  firsts.reserve(lines.size());
  const std::hash<std::string_view> hash;
  for (size_t i = 0; i < lines.size(); ++i) {
    size_t slot = hash(lines[i]) & (capacity - 1);
    while (slots[slot] != SIZE_MAX && lines[slots[slot]] != lines[i]) slot = (slot + 1) & (capacity - 1);
    if (slots[slot] == SIZE_MAX) {
      slots[slot] = i;
      firsts.push_back(i);
    }
  }
  return firsts;
}

}  // namespace

std::string icuLocaleForPosixLocale(std::string_view posix) {
  const std::string_view name = posix.substr(0, posix.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return "root";
  return std::string(name);
}

std::string collationLocaleFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return icuLocaleForPosixLocale(value);
  }
  return "root";
}

CaseInsensitiveOrder::CaseInsensitiveOrder(const std::string& icuLocale) : collator_(openCollator(icuLocale)) {}

CaseInsensitiveOrder::~CaseInsensitiveOrder() { ucol_close(collator_); }

int CaseInsensitiveOrder::compare(std::string_view a, std::string_view b) const {
  const std::u16string wa = cp1251ToUtf16(a);
  const std::u16string wb = cp1251ToUtf16(b);
  return ucol_strcoll(collator_, reinterpret_cast<const UChar*>(wa.data()), static_cast<int32_t>(wa.size()),
                      reinterpret_cast<const UChar*>(wb.data()), static_cast<int32_t>(wb.size()));
}

std::vector<size_t> CaseInsensitiveOrder::sortDistinct(std::span<const std::string_view> lines) const {
  std::vector<KeyedLine> keyed;
  {
    const std::vector<size_t> firsts = firstOccurrences(lines);
    keyed.resize(firsts.size());
    for (size_t i = 0; i < firsts.size(); ++i) keyed[i].position = firsts[i];
  }

  // Making the keys is most of the work; it splits evenly over the cores.
  constexpr size_t kLinesPerThread = 20000;
  const size_t threads = std::clamp<size_t>(keyed.size() / kLinesPerThread, 1,
                                            std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8));
  std::vector<KeyArena> arenas(threads);
  const size_t chunk = (keyed.size() + threads - 1) / threads;
  auto chunkOf = [&](size_t t) {
    const size_t begin = std::min(keyed.size(), t * chunk);
    return std::span<KeyedLine>(keyed).subspan(begin, std::min(chunk, keyed.size() - begin));
  };
  auto byKeyThenPosition = [](const KeyedLine& a, const KeyedLine& b) {
    return keyLess(a, b) || (!keyLess(b, a) && a.position < b.position);
  };
  std::vector<std::exception_ptr> failures(threads);
  auto sortChunk = [&](size_t t) {
    try {
      makeKeys(collator_, lines, chunkOf(t), arenas[t]);
      std::sort(chunkOf(t).begin(), chunkOf(t).end(), byKeyThenPosition);
    } catch (...) {
      failures[t] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> workers;
    for (size_t t = 1; t < threads; ++t) workers.emplace_back(sortChunk, t);
    sortChunk(0);
  }
  for (const auto& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  for (size_t width = chunk; width < keyed.size(); width *= 2) {
    for (size_t begin = 0; begin + width < keyed.size(); begin += 2 * width) {
      const size_t end = std::min(keyed.size(), begin + 2 * width);
      std::inplace_merge(keyed.begin() + begin, keyed.begin() + begin + width, keyed.begin() + end,
                         byKeyThenPosition);
    }
  }

  std::vector<size_t> order;
  order.reserve(keyed.size());
  for (size_t i = 0; i < keyed.size(); ++i) {
    if (i == 0 || !keyEqual(keyed[i - 1], keyed[i])) order.push_back(keyed[i].position);
  }
  return order;
}

}  // namespace catalog
