#pragma once
// A search over the whole loaded catalogue, every category: the items whose title holds the
// typed words at the start of its words, then those whose title holds them elsewhere, then those
// whose description holds them, each in the catalogue's order (category by category, item by
// item). It keeps 44 bytes an item beside the catalogue (where its title and
// description are, which letters they hold, the item's place) in the order the texts lie in
// memory, and reads the texts in place: a line's title and description are neighbours, and a
// pass from the first line to the last reads the memory straight through.
#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

#include "catalog/catalogue.h"
#include "catalog/search_words.h"

namespace catalog {

struct SearchHit {
  int category = 0;
  int item = 0;
};

// What one search found: items by their place in the catalogue's order, the title hits first
// (those whose words begin words of the title before the others).
struct SearchFinds {
  std::vector<uint32_t> places;
  size_t titleHits = 0;
  // The same items in the search's own order, which a narrower search goes through alone; empty
  // where they are most of the catalogue (a narrower search reads it all then).
  std::vector<uint32_t> entries;
};

class CatalogueSearch {
 public:
  // Reads every title and description once. The catalogue must outlive the search.
  explicit CatalogueSearch(const Catalogue& catalogue, unsigned threads = 0);

  size_t itemCount() const { return entries_.size(); }
  SearchHit hit(uint32_t place) const;

  // The finds of `words`, looked for among `among`'s finds alone where given (which must be the
  // finds of words that these narrow, SearchWords::narrows). Nullopt when `stop` was asked on the
  // way. Any thread; the search is shared by none of its state.
  std::optional<SearchFinds> find(const SearchWords& words, const SearchFinds* among = nullptr,
                                  std::stop_token stop = {}) const;

 private:
  struct Entry {
    uint64_t titleLetters, descriptionLetters;  // letterMask() of each
    const char* title;
    const char* description;
    uint32_t titleLength, descriptionLength;
  };

  unsigned threads_;
  std::vector<int> firstPlace_;  // per category 1..19 (index 0 unused) and one past the last
  std::vector<Entry> entries_;     // in the order the titles lie in memory
  std::vector<uint32_t> placeOf_;  // the entries' places again, close together for the finds
};

}  // namespace catalog
