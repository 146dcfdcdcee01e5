#pragma once
// The sample disc's Java suites: a JAD and a small JAR for each item (a manifest, a PNG icon drawn
// here and a class-file stand-in), five of them each with a fault a phone refuses a suite for (items 7, 17, 27, 33 and 37 in
// the order they are written).
#include <string>

#include "content.h"

namespace sample {

struct Suite {
  std::string jad;  // UTF-8: written in windows-1251 as the disc's other texts are
  std::string jar;
};

// The `index`-th Java item's suite; which ones are faulty follows from the index alone.
Suite makeSuite(const Entry& entry, int index);

}  // namespace sample
