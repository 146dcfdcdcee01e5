#pragma once
// An ICU character iterator over windows-1251 bytes, so that ICU can collate a line of the disc
// without a converted copy, and stop reading it as soon as it knows the answer.
#include <unicode/uiter.h>

#include <string_view>

namespace catalog {

void setCp1251Iterator(UCharIterator* iterator, std::string_view text);

}  // namespace catalog
