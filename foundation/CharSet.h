#pragma once

#include <QString>

#include <bitset>

// A set of character codes 0-255, the character-set argument of the trimming
// and testing routines. Characters above 255 are never members.
class TCharSet {
public:
  TCharSet() = default;
  // The set of the characters of Chars (each taken as its code, 0-255).
  explicit TCharSet(const char* Chars);
  // The set of the codes First to Last, both included.
  static TCharSet Range(unsigned char First, unsigned char Last);

  TCharSet& Add(unsigned char Code) { fBits.set(Code); return *this; }
  bool Contains(QChar C) const { return C.unicode() < 256 && fBits.test(C.unicode()); }

private:
  std::bitset<256> fBits;
};
