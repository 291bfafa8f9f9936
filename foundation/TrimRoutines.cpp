#include "foundation/TrimRoutines.h"

QString TrimCharSet(const QString& S, const TCharSet& Chars, bool Left, bool Right) {
  qsizetype first = 0, last = S.size();
  if (Left)
    while (first < last && Chars.Contains(S[first])) ++first;
  if (Right)
    while (last > first && Chars.Contains(S[last - 1])) --last;
  return S.mid(first, last - first);
}

QString TrimChars(const QString& S, const TCharSet& Chars) { return TrimCharSet(S, Chars, true, true); }

QString TrimLeftChars(const QString& S, const TCharSet& Chars) {
  return TrimCharSet(S, Chars, true, false);
}

QString TrimRightChars(const QString& S, const TCharSet& Chars) {
  return TrimCharSet(S, Chars, false, true);
}

QString TrimStr(const QString& S, bool /*TrimLineBreaks*/) {
  static const TCharSet blanks = TCharSet::Range(0, 32);
  return TrimCharSet(S, blanks, true, true);
}

QString TrimLineBreaksRight(const QString& S) { return TrimRightChars(S, TCharSet("\r\n")); }

bool ContainsCharOf(const QString& S, const TCharSet& Chars) {
  for (QChar c : S)
    if (Chars.Contains(c)) return true;
  return false;
}

bool IsCharInSet(QChar C, const TCharSet& Chars) { return Chars.Contains(C); }

int CountBits(const void* Data, int Count) {
  static const unsigned char nibbleBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
  const auto* p = static_cast<const unsigned char*>(Data);
  int n = 0;
  for (int i = 0; i < Count; ++i) n += nibbleBits[p[i] & 0x0F] + nibbleBits[p[i] >> 4];
  return n;
}
