/*
 * Fills ICU's UCharIterator with callbacks that read windows-1251 bytes in place. The iterator
 * stores only a pointer to the bytes, so the text must outlive it. Each byte yields one character
 * through disc::cp1251ToUnicode, which makes every index a byte offset and the length the byte
 * count. The state ICU saves and restores is therefore just the index.
 */
#include "catalog/cp1251_iterator.h"

#include "disc/cp1251.h"

namespace catalog {
namespace {

const unsigned char* bytesOf(const UCharIterator* it) { return static_cast<const unsigned char*>(it->context); }

int32_t getIndex(UCharIterator* it, UCharIteratorOrigin origin) {
  switch (origin) {
    case UITER_ZERO:
    case UITER_START: return 0;
    case UITER_CURRENT: return it->index;
    case UITER_LIMIT:
    case UITER_LENGTH: return it->length;
  }
  // Only reached for an origin value outside the five handled above.
  return -1;
}

// The target is worked out in 64 bits and clamped to 0..length. With length 10 and index 7, moving
// +5 from UITER_CURRENT stops at 10, and moving -3 from UITER_LIMIT lands on 7.
int32_t move(UCharIterator* it, int32_t delta, UCharIteratorOrigin origin) {
  int64_t position = delta;
  if (origin == UITER_CURRENT) position += it->index;
  else if (origin == UITER_LIMIT || origin == UITER_LENGTH) position += it->length;
  it->index = static_cast<int32_t>(position < 0 ? 0 : position > it->length ? it->length : position);
  return it->index;
}

UBool hasNext(UCharIterator* it) { return it->index < it->length; }
UBool hasPrevious(UCharIterator* it) { return it->index > 0; }

UChar32 current(UCharIterator* it) {
  // At the end, U_SENTINEL is returned and the index is left unchanged.
  return it->index < it->length ? disc::cp1251ToUnicode(bytesOf(it)[it->index]) : U_SENTINEL;
}

UChar32 next(UCharIterator* it) {
  return it->index < it->length ? disc::cp1251ToUnicode(bytesOf(it)[it->index++]) : U_SENTINEL;
}

UChar32 previous(UCharIterator* it) {
  // The index is stepped back first, so the character returned is the one just before the old
  // position.
  return it->index > 0 ? disc::cp1251ToUnicode(bytesOf(it)[--it->index]) : U_SENTINEL;
}

uint32_t getState(const UCharIterator* it) { return static_cast<uint32_t>(it->index); }

void setState(UCharIterator* it, uint32_t state, UErrorCode* status) {
  if (U_FAILURE(*status)) return;
  // A state past the end sets an error and leaves the index where it was.
  if (state > static_cast<uint32_t>(it->length)) {
    *status = U_INDEX_OUTOFBOUNDS_ERROR;
    return;
  }
  it->index = static_cast<int32_t>(state);
}

}  // namespace

void setCp1251Iterator(UCharIterator* iterator, std::string_view text) {
  *iterator = UCharIterator{};
  iterator->context = text.data();
  // ICU counts in int32_t; a longer line is collated by its first 2 GiB.
  iterator->length = static_cast<int32_t>(text.size() > INT32_MAX ? INT32_MAX : text.size());
  // start and limit span the whole text, so ICU sees no sub-range.
  iterator->start = 0;
  iterator->index = 0;
  iterator->limit = iterator->length;
  iterator->getIndex = getIndex;
  iterator->move = move;
  iterator->hasNext = hasNext;
  iterator->hasPrevious = hasPrevious;
  iterator->current = current;
  iterator->next = next;
  iterator->previous = previous;
  iterator->getState = getState;
  iterator->setState = setState;
}

}  // namespace catalog
