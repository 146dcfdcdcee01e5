/*
 * Folds text for caseless comparison through ICU's u_strFoldCase. The windows-1251 variant first
 * decodes the bytes to UTF-16 and then folds them, and if ICU reports a failure the text comes
 * back unfolded.
 */
#include "disc/case_fold.h"

#include "disc/cp1251.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace disc {

std::u16string caseFolded(std::u16string_view text) {
  // No character folds to more than three.
  std::u16string out(text.size() * 3 + 1, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = u_strFoldCase(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                  reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                                  U_FOLD_CASE_DEFAULT, &status);
  if (U_FAILURE(status)) return std::u16string(text);
  // The output buffer holds three units per input unit, so it never overflows. n is the folded
  // length, which may be longer or shorter than the input.
  out.resize(static_cast<size_t>(n));
  return out;
}

std::u16string caseFoldedCp1251(std::string_view text) { return caseFolded(cp1251ToUtf16(text)); }

}  // namespace disc
