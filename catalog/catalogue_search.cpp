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

CatalogueSearch::CatalogueSearch(const Catalogue& catalogue, unsigned threads)
    : catalogue_(catalogue), threads_(threads ? threads : std::max(1u, std::thread::hardware_concurrency())) {
  firstPlace_.assign(kCategoryCount + 2, 0);
  for (int c = 1; c <= kCategoryCount; ++c) firstPlace_[c + 1] = firstPlace_[c] + catalogue.ItemCount(c);
  masks_.resize(static_cast<size_t>(firstPlace_[kCategoryCount + 1]));
  inParts(masks_.size(), threads_, [this](size_t begin, size_t end, size_t) {
    for (size_t place = begin; place < end; ++place) {
      const SearchHit item = hit(static_cast<uint32_t>(place));
      masks_[place] = {letterMask(catalogue_.Title(item.category, item.item)),
                       letterMask(catalogue_.Description(item.category, item.item))};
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
  if (words.empty()) return finds;
  // The places to look at, in the catalogue's order: all of them, or the earlier finds merged.
  std::vector<uint32_t> candidates;
  if (among) {
    candidates.resize(among->places.size());
    const auto middle = among->places.begin() + static_cast<std::ptrdiff_t>(among->titleHits);
    std::merge(among->places.begin(), middle, middle, among->places.end(), candidates.begin());
  }
  const size_t count = among ? candidates.size() : masks_.size();
  const size_t parts = partsFor(count, threads_);
  std::vector<std::vector<uint32_t>> titleHits(parts), descriptionHits(parts);
  std::vector<char> stopped(parts, 0);
  const uint64_t letters = words.letters();
  inParts(count, threads_, [&](size_t begin, size_t end, size_t part) {
    int category = 1;  // the places rise: the category of each is found by stepping on
    for (size_t i = begin; i < end; ++i) {
      if ((i - begin) % kStopEvery == kStopEvery - 1 && stop.stop_requested()) {
        stopped[part] = 1;
        return;
      }
      const uint32_t place = among ? candidates[i] : static_cast<uint32_t>(i);
      const Masks& masks = masks_[place];
      const bool titleMayHold = (masks.title & letters) == letters;
      const bool descriptionMayHold = (masks.description & letters) == letters;
      if (!titleMayHold && !descriptionMayHold) continue;
      while (static_cast<int>(place) >= firstPlace_[category + 1]) ++category;
      const SearchHit item{category, static_cast<int>(place) - firstPlace_[category] + 1};
      if (titleMayHold && words.heldBy(catalogue_.Title(item.category, item.item))) {
        titleHits[part].push_back(place);
      } else if (descriptionMayHold && words.heldBy(catalogue_.Description(item.category, item.item))) {
        descriptionHits[part].push_back(place);
      }
    }
  });
  if (std::find(stopped.begin(), stopped.end(), 1) != stopped.end()) return std::nullopt;
  for (const auto& part : titleHits) finds.places.insert(finds.places.end(), part.begin(), part.end());
  finds.titleHits = finds.places.size();
  for (const auto& part : descriptionHits) finds.places.insert(finds.places.end(), part.begin(), part.end());
  return finds;
}

}  // namespace catalog
