#pragma once
// `disc-catalog --search WORDS [DISC...]`: the items of every disc on the shelf whose title, or
// else description, holds every word, one line (or record) per find: the disc, where the item
// lives (section and tab), its category and item, its title, its folder as the disc writes it.
// Only the discs' catalogue files are read, on every core, disc by disc; the finds come out in
// the order of the discs.
#include <cstdio>
#include <string>
#include <vector>

#include "report/disc_check.h"

namespace report {

// Exit status, as grep's: 0 with finds, 1 without, 2 where any disc or location could not be read
// (the finds of the others still printed).
int runSearch(const std::string& wordsUtf8, const std::vector<std::string>& locations, ReportFormat format,
              std::FILE* out, std::FILE* err);

}  // namespace report
