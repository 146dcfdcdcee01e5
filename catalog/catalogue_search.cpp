#include "catalog/catalogue_search.h"

#include <algorithm>
#include <thread>

#include "catalog/record.h"

namespace catalog {
namespace {

// Below this many items a second thread costs more than it saves.
constexpr size_t kItemsPerThread = 20000;
// How often a part looks whether it should stop.
constexpr size_t kStopEvery = 4096;

// Runs part(begin, end, index) over `count` items cut into up to `threads` parts, the last on the
// calling thread.
template <typename Part>
void inParts(size_t count, unsigned threads, Part&& part) {
  const size_t parts = std::clamp<size_t>(count / kItemsPerThread, 1, threads);
  std::vector<std::jthread> workers;
  for (size_t p = 0; p + 1 < parts; ++p) {
    workers.emplace_back([&, p] { part(count * p / parts, count * (p + 1) / parts, p); });
  }
  part(count * (parts - 1) / parts, count, parts - 1);
}

size_t partsFor(size_t count, unsigned threads) { return std::clamp<size_t>(count / kItemsPerThread, 1, threads); }

}  // namespace

namespace {

// A set of places, one bit each.
class PlaceSet {
 public:
  explicit PlaceSet(size_t count) : words_((count + 63) / 64) {}
  void add(uint32_t place) { words_[place / 64] |= uint64_t{1} << (place % 64); }
  bool has(uint32_t place) const { return words_[place / 64] >> (place % 64) & 1; }
  // The places, rising.
  void appendTo(std::vector<uint32_t>& out) const {
    for (size_t w = 0; w < words_.size(); ++w) {
      for (uint64_t bits = words_[w]; bits; bits &= bits - 1) {
        out.push_back(static_cast<uint32_t>(w * 64 + static_cast<size_t>(__builtin_ctzll(bits))));
      }
    }
  }

 private:
  std::vector<uint64_t> words_;
};

}  // namespace

CatalogueSearch::CatalogueSearch(const Catalogue& catalogue, unsigned threads)
    : catalogue_(catalogue), threads_(threads ? threads : std::max(1u, std::thread::hardware_concurrency())) {
  firstPlace_.assign(kCategoryCount + 2, 0);
  for (int c = 1; c <= kCategoryCount; ++c) firstPlace_[c + 1] = firstPlace_[c] + catalogue.ItemCount(c);
  const auto count = static_cast<uint32_t>(firstPlace_[kCategoryCount + 1]);
  std::vector<Entry> inPlaceOrder;
  inPlaceOrder.reserve(count);
  for (int c = 1; c <= kCategoryCount; ++c) {
    for (int i = 1; i <= catalogue.ItemCount(c); ++i) {
      const std::string_view title = catalogue.Title(c, i), description = catalogue.Description(c, i);
      // A catalogue file is at most 64 MiB: every length fits.
      inPlaceOrder.push_back({0, 0, title.data(), description.data(), static_cast<uint32_t>(title.size()),
                              static_cast<uint32_t>(description.size())});
    }
  }
  placeOf_.resize(count);
  for (uint32_t place = 0; place < count; ++place) placeOf_[place] = place;
  std::sort(placeOf_.begin(), placeOf_.end(), [&](uint32_t a, uint32_t b) {
    return reinterpret_cast<uintptr_t>(inPlaceOrder[a].title) < reinterpret_cast<uintptr_t>(inPlaceOrder[b].title);
  });
  entries_.reserve(count);
  for (const uint32_t place : placeOf_) entries_.push_back(inPlaceOrder[place]);
  inParts(entries_.size(), threads_, [this](size_t begin, size_t end, size_t) {
    for (size_t n = begin; n < end; ++n) {
      Entry& entry = entries_[n];
      entry.titleLetters = letterMask({entry.title, entry.titleLength});
      entry.descriptionLetters = letterMask({entry.description, entry.descriptionLength});
    }
  });
}

SearchHit CatalogueSearch::hit(uint32_t place) const {
  const auto after = std::upper_bound(firstPlace_.begin() + 1, firstPlace_.end(), static_cast<int>(place));
  const int category = static_cast<int>(after - firstPlace_.begin()) - 1;
  return {category, static_cast<int>(place) - firstPlace_[category] + 1};
}

std::optional<SearchFinds> CatalogueSearch::find(const SearchWords& words, const SearchFinds* among,
                                                 std::stop_token stop) const {
  SearchFinds finds;
  if (words.empty() || (among && among->entries.empty())) return finds;
  // Where the words are single letters, which letters a text holds tells everything.
  const bool lettersDecide = words.lettersDecide();
  const uint64_t letters = words.letters();
  const size_t count = among ? among->entries.size() : entries_.size();
  const size_t parts = partsFor(count, threads_);
  std::vector<std::vector<uint32_t>> titleHits(parts), descriptionHits(parts);
  std::vector<char> stopped(parts, 0);
  inParts(count, threads_, [&](size_t begin, size_t end, size_t part) {
    for (size_t k = begin; k < end; ++k) {
      if ((k - begin) % kStopEvery == kStopEvery - 1 && stop.stop_requested()) {
        stopped[part] = 1;
        return;
      }
      const uint32_t n = among ? among->entries[k] : static_cast<uint32_t>(k);
      if (among) {
        // The earlier finds lie scattered: their entries and texts are asked for ahead, or every
        // one would wait for the memory twice.
        if (k + 16 < end) __builtin_prefetch(&entries_[among->entries[k + 16]]);
        if (k + 8 < end) {
          const Entry& ahead = entries_[among->entries[k + 8]];
          __builtin_prefetch(ahead.title);
          __builtin_prefetch(ahead.description);
        }
      }
      const Entry& entry = entries_[n];
      if ((entry.titleLetters & letters) == letters &&
          (lettersDecide || words.heldBy({entry.title, entry.titleLength}))) {
        titleHits[part].push_back(n);
      } else if ((entry.descriptionLetters & letters) == letters &&
                 (lettersDecide || words.heldBy({entry.description, entry.descriptionLength}))) {
        descriptionHits[part].push_back(n);
      }
    }
  });
  if (std::find(stopped.begin(), stopped.end(), 1) != stopped.end()) return std::nullopt;
  // Back into the catalogue's order; the entries stay in their own, rising.
  const size_t all = entries_.size();
  PlaceSet title(all), description(all);
  size_t hits = 0;
  for (size_t part = 0; part < parts; ++part) {
    for (const uint32_t n : titleHits[part]) title.add(placeOf_[n]);
    for (const uint32_t n : descriptionHits[part]) description.add(placeOf_[n]);
    hits += titleHits[part].size() + descriptionHits[part].size();
  }
  finds.places.reserve(hits);
  title.appendTo(finds.places);
  finds.titleHits = finds.places.size();
  description.appendTo(finds.places);
  finds.entries.resize(hits);
  auto into = finds.entries.begin();
  for (size_t part = 0; part < parts; ++part) {
    into = std::merge(titleHits[part].begin(), titleHits[part].end(), descriptionHits[part].begin(),
                      descriptionHits[part].end(), into);
  }
  return finds;
}

}  // namespace catalog
