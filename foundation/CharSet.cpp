/*
 * Builds character sets as bits indexed by character code, from a list or a range.
 */
#include "foundation/CharSet.h"

TCharSet::TCharSet(const char* Chars) {
  // A null pointer gives the empty set. The cast keeps codes from 128 up from becoming negative
  // indexes where char is signed.
  for (const char* p = Chars; p && *p; ++p) fBits.set(static_cast<unsigned char>(*p));
}

TCharSet TCharSet::Range(unsigned char First, unsigned char Last) {
  TCharSet s;
  // The counter is wider than a byte, so the loop also ends when Last is 255. First above Last
  // gives an empty set.
  for (unsigned c = First; c <= Last; ++c) s.fBits.set(c);
  return s;
}
