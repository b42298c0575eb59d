#include "datacheck/CultureOrder.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace client {

namespace {

// The next code point of `text` from `at`; a malformed byte reads as itself so that no input
// makes two different strings compare equal.
UChar32 NextCodePoint(std::string_view text, int32_t& at) {
  UChar32 c = 0;
  const int32_t length = static_cast<int32_t>(text.size());
  const int32_t start = at;
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), at, length, c);
  if (c < 0) c = static_cast<unsigned char>(text[static_cast<size_t>(start)]);
  return c;
}

int CompareBy(std::string_view a, std::string_view b, bool folded) {
  int32_t i = 0;
  int32_t j = 0;
  while (i < static_cast<int32_t>(a.size()) && j < static_cast<int32_t>(b.size())) {
    UChar32 x = NextCodePoint(a, i);
    UChar32 y = NextCodePoint(b, j);
    if (folded) {
      x = u_foldCase(x, U_FOLD_CASE_DEFAULT);
      y = u_foldCase(y, U_FOLD_CASE_DEFAULT);
    }
    if (x != y) return x < y ? -1 : 1;
  }
  const bool aDone = i >= static_cast<int32_t>(a.size());
  const bool bDone = j >= static_cast<int32_t>(b.size());
  if (aDone && bDone) return 0;
  return aDone ? -1 : 1;
}

}  // namespace

int CultureCompare(std::string_view a, std::string_view b) {
  const int folded = CompareBy(a, b, true);
  return folded != 0 ? folded : CompareBy(a, b, false);
}

}  // namespace client
