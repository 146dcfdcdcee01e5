#include "catalog/collation.h"

#include "catalog/cp1251_iterator.h"
#include "disc/case_fold.h"
#include "disc/cp1251.h"
#include "disc/fork_join.h"
#include "disc/large_pages.h"

#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <unordered_set>

namespace catalog {
namespace {

// Lines are sorted by the first bytes of their ICU sort keys, kept in the entry itself, so that
// almost every comparison is three integer comparisons. Only lines whose key prefixes are equal
// are compared in full, which is also where lines equal but for letter case meet.
constexpr size_t kPrefixBytes = 24;
constexpr size_t kPrefixWords = kPrefixBytes / 8;

struct KeyedLine {
  std::array<uint64_t, kPrefixWords> prefix;  // big-endian, zero-padded: compares like the bytes
  size_t position;
  bool wholeKey;  // the key ended within the prefix, which therefore decides alone
};

// One per thread: ICU collators must not be shared, and the full comparison needs buffers.
class LineComparer {
 public:
  LineComparer(const UCollator* shared, std::span<const std::string_view> lines) : lines_(lines) {
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_clone(shared, &status);
    if (U_FAILURE(status)) throw std::runtime_error("cannot clone the collator");
  }
  ~LineComparer() { ucol_close(collator_); }
  LineComparer(const LineComparer&) = delete;
  LineComparer& operator=(const LineComparer&) = delete;

  void makeKey(KeyedLine& entry) {
    UCharIterator iterator;
    setCp1251Iterator(&iterator, lines_[entry.position]);
    uint32_t state[2] = {0, 0};
    uint8_t key[kPrefixBytes] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucol_nextSortKeyPart(collator_, &iterator, state, key, kPrefixBytes, &status);
    if (U_FAILURE(status)) throw std::runtime_error("cannot make a sort key");
    for (size_t word = 0; word < kPrefixWords; ++word) {
      uint64_t value = 0;
      for (size_t b = 0; b < 8; ++b) value = (value << 8) | key[word * 8 + b];
      entry.prefix[word] = value;
    }
    entry.wholeKey = static_cast<size_t>(n) < kPrefixBytes;
  }

  // < 0, 0 or > 0 as the collation orders the two lines.
  int compare(const KeyedLine& x, const KeyedLine& y) {
    for (size_t word = 0; word < kPrefixWords; ++word) {
      if (x.prefix[word] != y.prefix[word]) return x.prefix[word] < y.prefix[word] ? -1 : 1;
    }
    if (x.wholeKey || y.wholeKey) return 0;  // both ended within the same bytes: equal keys
    const std::string_view lx = lines_[x.position];
    const std::string_view ly = lines_[y.position];
    if (lx == ly) return 0;
    UCharIterator ix, iy;
    setCp1251Iterator(&ix, lx);
    setCp1251Iterator(&iy, ly);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = ucol_strcollIter(collator_, &ix, &iy, &status);
    if (U_FAILURE(status)) throw std::runtime_error("cannot compare two lines");
    return result;
  }

  // The order of the sort: by collation, equal lines by their position.
  bool before(const KeyedLine& x, const KeyedLine& y) {
    const int c = compare(x, y);
    return c != 0 ? c < 0 : x.position < y.position;
  }

 private:
  UCollator* collator_;
  std::span<const std::string_view> lines_;
};

UCollator* openCollator(const std::string& icuLocale) {
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = ucol_open(icuLocale.c_str(), &status);
  if (U_FAILURE(status)) throw std::runtime_error("no collator for locale " + icuLocale);
  ucol_setStrength(collator, UCOL_SECONDARY);
  return collator;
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
  const std::u16string wa = disc::cp1251ToUtf16(a);
  const std::u16string wb = disc::cp1251ToUtf16(b);
  return ucol_strcoll(collator_, reinterpret_cast<const UChar*>(wa.data()), static_cast<int32_t>(wa.size()),
                      reinterpret_cast<const UChar*>(wb.data()), static_cast<int32_t>(wb.size()));
}

std::vector<size_t> CaseInsensitiveOrder::sortDistinct(std::span<const std::string_view> lines) const {
  std::vector<KeyedLine, disc::LargePageAllocator<KeyedLine>> keyed(lines.size());
  for (size_t i = 0; i < keyed.size(); ++i) keyed[i].position = i;

  // Each thread makes the keys of one slice and sorts it; the slices are merged afterwards.
  constexpr size_t kLinesPerThread = 20000;
  const size_t threads = std::clamp<size_t>(keyed.size() / kLinesPerThread, 1, disc::usefulCores());
  const size_t slice = (keyed.size() + threads - 1) / threads;
  auto sliceOf = [&](size_t t) {
    const size_t begin = std::min(keyed.size(), t * slice);
    return std::span<KeyedLine>(keyed).subspan(begin, std::min(slice, keyed.size() - begin));
  };
  disc::forkJoin(threads, [&](size_t t) {
    LineComparer comparer(collator_, lines);
    const std::span<KeyedLine> mine = sliceOf(t);
    for (KeyedLine& entry : mine) comparer.makeKey(entry);
    std::sort(mine.begin(), mine.end(), [&](const KeyedLine& x, const KeyedLine& y) { return comparer.before(x, y); });
  });

  LineComparer comparer(collator_, lines);
  auto before = [&](const KeyedLine& x, const KeyedLine& y) { return comparer.before(x, y); };
  for (size_t width = slice; width < keyed.size(); width *= 2) {
    for (size_t begin = 0; begin + width < keyed.size(); begin += 2 * width) {
      const size_t end = std::min(keyed.size(), begin + 2 * width);
      std::inplace_merge(keyed.begin() + begin, keyed.begin() + begin + width, keyed.begin() + end, before);
    }
  }

  // Lines the collator finds equal now stand together, in reading order. Of those, a line is the
  // same line as one before it only when the two are equal after case folding: the collator also
  // equates "№" with "No" or "…" with "...", and ignores a soft hyphen, which letter case does not.
  std::vector<size_t> order;
  order.reserve(keyed.size());
  std::unordered_set<std::u16string> kept;
  for (size_t begin = 0, end = 0; begin < keyed.size(); begin = end) {
    end = begin + 1;
    while (end < keyed.size() && comparer.compare(keyed[end - 1], keyed[end]) == 0) ++end;
    order.push_back(keyed[begin].position);
    if (end - begin == 1) continue;
    kept.clear();
    kept.insert(disc::caseFoldedCp1251(lines[keyed[begin].position]));
    for (size_t i = begin + 1; i < end; ++i) {
      if (kept.insert(disc::caseFoldedCp1251(lines[keyed[i].position])).second) order.push_back(keyed[i].position);
    }
  }
  return order;
}

}  // namespace catalog
