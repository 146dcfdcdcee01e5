#include "catalog/catalogue_search.h"

#include <algorithm>

#include "catalog/record.h"
#include "disc/fork_join.h"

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
  disc::forkJoin(parts, [&](size_t p) { part(count * p / parts, count * (p + 1) / parts, p); });
}

size_t partsFor(size_t count, unsigned threads) { return std::clamp<size_t>(count / kItemsPerThread, 1, threads); }

}  // namespace

namespace {

// A set of places, one bit each.
class PlaceSet {
 public:
  explicit PlaceSet(size_t count) : words_((count + 63) / 64) {}
  void add(uint32_t place) { words_[place / 64] |= uint64_t{1} << (place % 64); }
  void merge(const PlaceSet& other) {
    for (size_t w = 0; w < words_.size(); ++w) words_[w] |= other.words_[w];
  }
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
    : threads_(threads ? threads : disc::usefulCores()) {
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
  if (words.empty() || (among && among->places.empty())) return finds;
  // Earlier finds that are most of the catalogue are quicker read straight through than one by
  // one (and keep no entries for it).
  if (among && (among->entries.size() != among->places.size() || among->places.size() > entries_.size() / 2)) {
    among = nullptr;
  }
  // Where the words are single letters, which letters a text holds tells everything.
  const bool lettersDecide = words.lettersDecide();
  const uint64_t letters = words.letters();
  const size_t all = entries_.size();
  const size_t count = among ? among->entries.size() : all;
  const size_t parts = partsFor(count, threads_);
  // Each part marks its finds by place (which puts them in the catalogue's order) and keeps its
  // entries, rising.
  struct PartFinds {
    PlaceSet titleWords, title, description;  // titleWords: the words begin words of the title
    std::vector<uint32_t> entries;
    bool stopped = false;
  };
  std::vector<PartFinds> found;
  for (size_t part = 0; part < parts; ++part) found.push_back({PlaceSet(all), PlaceSet(all), PlaceSet(all), {}, false});
  inParts(count, threads_, [&](size_t begin, size_t end, size_t part) {
    PartFinds& mine = found[part];
    for (size_t k = begin; k < end; ++k) {
      if ((k - begin) % kStopEvery == kStopEvery - 1 && stop.stop_requested()) {
        mine.stopped = true;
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
        (words.beginWordsOf({entry.title, entry.titleLength}) ? mine.titleWords : mine.title).add(placeOf_[n]);
      } else if ((entry.descriptionLetters & letters) == letters &&
                 (lettersDecide || words.heldBy({entry.description, entry.descriptionLength}))) {
        mine.description.add(placeOf_[n]);
      } else {
        continue;
      }
      mine.entries.push_back(n);
    }
  });
  size_t hits = 0;
  for (const PartFinds& part : found) {
    if (part.stopped) return std::nullopt;
    hits += part.entries.size();
  }
  for (size_t part = 1; part < parts; ++part) {
    found[0].titleWords.merge(found[part].titleWords);
    found[0].title.merge(found[part].title);
    found[0].description.merge(found[part].description);
  }
  finds.places.reserve(hits);
  found[0].titleWords.appendTo(finds.places);
  found[0].title.appendTo(finds.places);
  finds.titleHits = finds.places.size();
  found[0].description.appendTo(finds.places);
  // Finds that are most of the catalogue are never looked among (see above): no entries kept.
  if (hits <= all / 2) {
    finds.entries.reserve(hits);
    for (const PartFinds& part : found) finds.entries.insert(finds.entries.end(), part.entries.begin(), part.entries.end());
  }
  return finds;
}

}  // namespace catalog
